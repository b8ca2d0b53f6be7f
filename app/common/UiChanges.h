#pragma once
#include <nlohmann/json.hpp>

// The HUD sent by change: each call compares the widget dump (UiSystem::Dump) with the one
// before and answers only what differs, so a shell that keeps the tree need not take the whole
// dump whenever a counter ticks. Nodes are known by path.
//   {"ok": true, "screen": [w, h], "full": dump}      the first time, or when siblings share a name
//   {"ok": true, "screen": [w, h],
//    "set":  [node without "children", ...],        a node whose own fields changed (all of them)
//    "kids": [{"path": p, "names": [name, ...]}],   a node whose children changed, in their order
//    "add":  [{"parent": p, "node": subtree}]}      a child new under p, whole
// Apply adds first, then relinks the children lists, then sets the fields.
class UiChanges {
 public:
  nlohmann::json Next(const nlohmann::json& dump);

  // What a shell does with an answer: `tree` (the last dump) becomes the new one.
  static void Apply(nlohmann::json& tree, const nlohmann::json& changes);

 private:
  nlohmann::json last_;
};
