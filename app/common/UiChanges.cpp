/*
 * Turns successive widget dumps into change lists and applies such lists to a kept tree. Next
 * compares the new root with last_ through Diff, which matches children by name, and then stores
 * the new root as the next baseline. Apply must run on the very tree the changes were computed
 * from, and once for each answer in order, since it looks nodes up by the paths of that tree.
 */
#include "app/common/UiChanges.h"

#include <map>
#include <set>
#include <string>

using nlohmann::json;

namespace {

// ChildrenOf can return a reference to this when a node has no list. Next also uses it for a
// missing root: being an array, it fails the object check and leads to a full answer.
const json kNoChildren = json::array();

const json& ChildrenOf(const json& node) {
  auto it = node.find("children");
  return it != node.end() && it->is_array() ? *it : kNoChildren;
}

// A missing name reads as empty, so two unnamed siblings count as duplicates and force a full
// dump.
std::string NameOf(const json& node) { return node.value("name", std::string()); }
std::string PathOf(const json& node) { return node.value("path", std::string()); }

// Whether two nodes' own fields (all but their children) are the same.
bool SameOwn(const json& a, const json& b) {
  size_t na = 0;
  for (auto it = a.begin(); it != a.end(); ++it) {
    if (it.key() == "children") continue;
    ++na;
    auto other = b.find(it.key());
    if (other == b.end() || *other != *it) return false;
  }
  // The loop only proves that a's fields are in b. If a has three and b the same three plus one,
  // the counts 3 and 4 reveal the extra field.
  size_t nb = b.size() - (b.contains("children") ? 1 : 0);
  return na == nb;
}

json Own(const json& node) {
  json out = json::object();
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() != "children") out[it.key()] = *it;
  return out;
}

// Paths must name nodes one to one: no two siblings may share a name.
bool NamesUnique(const json& node) {
  std::set<std::string> names;
  for (const json& c : ChildrenOf(node)) {
    if (!names.insert(NameOf(c)).second) return false;
    if (!NamesUnique(c)) return false;
  }
  return true;
}

struct Diff {
  json set = json::array();
  json kids = json::array();
  json add = json::array();

  // With children [a, b] before and [b, c] now, kids gets the names [b, c], add gets c whole, and
  // the walk goes on into b; a is dropped by being absent from the names. A parent's entry is
  // pushed before those of its descendants, the order Apply relies on.
  void Node(const json& before, const json& now) {
    if (!SameOwn(before, now)) set.push_back(Own(now));
    const json& was = ChildrenOf(before);
    const json& is = ChildrenOf(now);
    std::map<std::string, const json*> old;
    for (const json& c : was) old[NameOf(c)] = &c;
    bool same = was.size() == is.size();
    for (size_t i = 0; same && i < is.size(); ++i) same = NameOf(was[i]) == NameOf(is[i]);
    if (!same) {
      json names = json::array();
      for (const json& c : is) names.push_back(NameOf(c));
      kids.push_back({{"path", PathOf(now)}, {"names", std::move(names)}});
    }
    for (const json& c : is) {
      auto it = old.find(NameOf(c));
      if (it == old.end()) add.push_back({{"parent", PathOf(now)}, {"node", c}});
      else Node(*it->second, c);
    }
  }
};

void Index(json& node, std::map<std::string, json*>& out) {
  out[PathOf(node)] = &node;
  auto it = node.find("children");
  if (it != node.end() && it->is_array())
    for (json& c : *it) Index(c, out);
}

}  // namespace

json UiChanges::Next(const json& dump) {
  json out = {{"ok", true}, {"screen", dump.value("screen", json::array())}};
  const json& root = dump.contains("root") ? dump["root"] : kNoChildren;
  if (!root.is_object() || !NamesUnique(root)) {
    // With no baseline kept, the next usable dump goes out in full as well.
    last_ = nullptr;
    out["full"] = dump;
    return out;
  }
  if (last_.is_null()) {
    out["full"] = dump;
  } else {
    Diff d;
    d.Node(last_, root);
    if (!d.set.empty()) out["set"] = std::move(d.set);
    if (!d.kids.empty()) out["kids"] = std::move(d.kids);
    if (!d.add.empty()) out["add"] = std::move(d.add);
  }
  last_ = root;
  return out;
}

void UiChanges::Apply(json& tree, const json& changes) {
  if (changes.contains("full")) {
    tree = changes["full"];
    return;
  }
  if (changes.contains("screen")) tree["screen"] = changes["screen"];
  json& root = tree["root"];
  std::map<std::string, json*> nodes;
  Index(root, nodes);
  // New children wait beside their parents' lists until the lists are relinked.
  std::map<std::string, std::map<std::string, json>> added;
  for (const json& a : changes.value("add", json::array()))
    added[a["parent"].get<std::string>()][NameOf(a["node"])] = a["node"];
  // Deepest first (the list is in tree order): relinking a node's children moves them, and
  // with them every node below that a later entry could name.
  json kids = changes.value("kids", json::array());
  for (auto k = kids.rbegin(); k != kids.rend(); ++k) {
    json* parent = nodes.at((*k)["path"].get<std::string>());
    std::map<std::string, json> old;
    for (json& c : (*parent)["children"]) {
      // The name is read before the move, which leaves the child empty.
      std::string name = NameOf(c);
      old[name] = std::move(c);
    }
    json list = json::array();
    for (const json& n : (*k)["names"]) {
      std::string name = n.get<std::string>();
      auto& fresh = added[PathOf(*parent)];
      if (auto it = fresh.find(name); it != fresh.end()) list.push_back(std::move(it->second));
      else list.push_back(std::move(old.at(name)));
    }
    if (list.empty()) parent->erase("children");
    else (*parent)["children"] = std::move(list);
  }
  // Relinking has moved nodes and brought in new ones, so the old pointers no longer hold and the
  // index is built again.
  nodes.clear();
  Index(root, nodes);
  for (const json& s : changes.value("set", json::array())) {
    json& node = *nodes.at(s["path"].get<std::string>());
    // The node is replaced whole, so fields that have gone disappear too; its children are held
    // aside because a set entry carries none.
    json children = node.contains("children") ? std::move(node["children"]) : json();
    node = s;
    if (!children.is_null()) node["children"] = std::move(children);
  }
}
