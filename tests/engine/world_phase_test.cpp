// The per-frame hook passes when hooks change who is live in the middle of a pass, and the
// cached hierarchy activity as parents and activation change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {
std::vector<std::string> g_calls;

struct Ticker : Component {
  std::string tag;
  std::function<void()> onUpdate;
  explicit Ticker(std::string t) : tag(std::move(t)) {}
  void Update() override {
    g_calls.push_back(tag);
    if (onUpdate) onUpdate();
  }
};

World& Quiet(World& w) {
  w.time.fixedDeltaTime = 100;  // no fixed steps
  return w;
}
}  // namespace

TEST(WorldPhases, ChangesMadeDuringAPassTakeEffectByCreationOrder) {
  World w;
  Quiet(w);
  Ticker* t[5];
  for (int i = 0; i < 5; ++i) t[i] = w.CreateObject("o" + std::to_string(i))->AddComponent<Ticker>("t" + std::to_string(i));
  w.Frame(0.016f);
  g_calls.clear();
  // t1 disables the later t3, re-enables the earlier t0 after turning it off, and destroys t4's
  // object; t2 turns itself off.
  t[1]->onUpdate = [&] {
    t[3]->SetEnabled(false);
    t[0]->SetEnabled(false);
    t[0]->SetEnabled(true);
    w.DestroyImmediate(&t[4]->gameObject());
  };
  t[2]->onUpdate = [&] { t[2]->SetEnabled(false); };
  w.Frame(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"t0", "t1", "t2"}));
  g_calls.clear();
  t[1]->onUpdate = [&] { t[3]->SetEnabled(true); };
  w.Frame(0.016f);
  // t3 is back within the same pass, since it comes after t1; t2 stays off.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"t0", "t1", "t3"}));
}

TEST(WorldPhases, ReactivatedAndReparentedComponentsKeepTheirPlace) {
  World w;
  Quiet(w);
  auto* a = w.CreateObject("a")->AddComponent<Ticker>("a");
  auto* holder = w.CreateObject("holder");
  auto* b = w.CreateObject("b", &holder->transform)->AddComponent<Ticker>("b");
  auto* c = w.CreateObject("c")->AddComponent<Ticker>("c");
  w.Frame(0.016f);
  holder->SetActive(false);
  a->gameObject().SetActive(false);
  w.Frame(0.016f);
  g_calls.clear();
  a->gameObject().SetActive(true);
  b->transform().SetParent(nullptr);  // out from under the inactive holder
  w.Frame(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c"}));
  g_calls.clear();
  c->transform().SetParent(&holder->transform);
  w.Frame(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
}

TEST(WorldPhases, CachedActivityFollowsEveryChangeOfParentOrActivation) {
  World w;
  auto* root = w.CreateObject("root");
  auto* mid = w.CreateObject("mid", &root->transform);
  auto* leaf = w.CreateObject("leaf", &mid->transform);
  auto* other = w.CreateObject("other");
  auto expect = [&](bool r, bool m, bool l, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(root->activeInHierarchy(), r);
    EXPECT_EQ(mid->activeInHierarchy(), m);
    EXPECT_EQ(leaf->activeInHierarchy(), l);
  };
  expect(true, true, true, "built");
  root->SetActive(false);
  expect(false, false, false, "root off");
  leaf->SetActive(false);
  root->SetActive(true);
  expect(true, true, false, "leaf off, root back");
  leaf->SetActive(true);
  mid->SetActive(false);
  expect(true, false, false, "mid off");
  leaf->transform.SetParent(&other->transform);
  expect(true, false, true, "leaf moved to an active parent");
  other->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->transform.SetParent(&mid->transform, false);
  mid->SetActive(true);
  expect(true, true, true, "leaf back under mid, mid on");
  // A hook that reads the activity sees the new state everywhere in the subtree.
  struct Probe : Component {
    GameObject* watched = nullptr;
    bool seen = false;
    void OnEnable() override { seen = watched && watched->activeInHierarchy(); }
  };
  root->SetActive(false);
  auto* probe = mid->AddComponent<Probe>();
  probe->watched = leaf;
  root->SetActive(true);
  EXPECT_TRUE(probe->seen);
}
