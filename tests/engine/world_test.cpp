/*
 * Drives whole worlds through explicit Frame calls and checks what can be observed from outside:
 * which hooks ran and in what order, which objects and components can still be found, and how far
 * sequences have advanced. Time passes only through the delta given to Frame, so frame counts and
 * fixed steps can be worked out by hand. Destroy is checked on both sides of a Frame call, because
 * its effect waits for the end of the frame, while DestroyImmediate is checked straight away.
 * Recorder components write to one trace shared by the tests, so a test that compares the trace
 * must clear it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {
// Outlives each world and test, so entries from an earlier test or from setup stay here until a
// test clears them.
std::vector<std::string> g_trace;

// Turns hook calls into "tag.Hook" strings in the order they happen, so one vector comparison
// checks order, missing calls and extra calls together.
struct Recorder : Component {
  std::string tag;
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  void Awake() override { g_trace.push_back(tag + ".Awake"); }
  void OnEnable() override { g_trace.push_back(tag + ".OnEnable"); }
  void Start() override { g_trace.push_back(tag + ".Start"); }
  void FixedUpdate() override { g_trace.push_back(tag + ".FixedUpdate"); }
  void Update() override { g_trace.push_back(tag + ".Update"); }
  void LateUpdate() override { g_trace.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_trace.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_trace.push_back(tag + ".OnDestroy"); }
};

// Logs on both sides of each suspension, which shows in which frame the sequence resumed. The log
// belongs to the test; the component only points to it.
struct Waiter : Component {
  std::vector<std::string>* log;
  explicit Waiter(std::vector<std::string>* l) : log(l) {}
  Sequence Run() {
    log->push_back("begin");
    co_await NextFrame{};
    log->push_back("frame");
    co_await Wait(0.1);
    log->push_back("waited");
    // The outer sequence stays suspended until Child has run to its end, including the frame Child
    // itself waits for.
    co_await Child();
    log->push_back("after child");
  }
  Sequence Child() {
    log->push_back("child");
    co_await NextFrame{};
    log->push_back("child end");
  }
};
}  // namespace

// A test makes its next session before it drops the last one: whatever order worlds end in, the
// current world is the newest one still alive, never one that has ended.
TEST(World, TheCurrentWorldIsTheNewestAliveWhateverOrderWorldsEndIn) {
  auto first = std::make_unique<World>();
  auto second = std::make_unique<World>();
  EXPECT_EQ(&World::Current(), second.get());
  // Ending an older world must not disturb the current one, so this is not a plain stack where
  // only the last world made may go.
  first.reset();
  ASSERT_TRUE(World::HasCurrent());
  EXPECT_EQ(&World::Current(), second.get());
  auto third = std::make_unique<World>();
  // This time the world that ends lies directly below the newest, after an even older one has
  // already gone.
  second.reset();
  EXPECT_EQ(&World::Current(), third.get());
  third.reset();
  EXPECT_FALSE(World::HasCurrent());

  auto outer = std::make_unique<World>();
  {
    World inner;
    EXPECT_EQ(&World::Current(), &inner);
  }
  // When the newest world ends, the one made before it becomes current again.
  EXPECT_EQ(&World::Current(), outer.get());
}

TEST(World, FrameOrderRunsStartsFixedStepsUpdateLateUpdateThenDestroys) {
  World w;
  g_trace.clear();
  auto* o = w.CreateObject("a");
  o->AddComponent<Recorder>("a");
  // Awake and OnEnable have already run when AddComponent returns. Start waits for the next Frame,
  // as the trace below shows.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_trace.clear();
  // One frame of 0.02 s owes exactly one fixed step, which runs after Start and before Update.
  w.Frame(0.02f);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  g_trace.clear();
  // Destroy only queues the object, so it still gets Update and LateUpdate in the coming frame
  // before OnDisable and OnDestroy.
  w.Destroy(o);
  w.Frame(0.01f);  // no fixed step in half a step
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(w.time.frameCount, 2);
}

TEST(World, SixtyHertzFramesGiveFiftyFixedStepsPerSecond) {
  World w;
  struct Counter : Component {
    int n = 0;
    void FixedUpdate() override { ++n; }
  };
  auto* c = w.CreateObject("c")->AddComponent<Counter>();
  // A frame of 1/60 s is shorter than a fixed step of 1/50 s, so unused time must carry over: some
  // frames run no step, and one second still gives exactly 50. Dropping the remainder, or losing
  // the last step to float rounding, would change the count.
  for (int i = 0; i < 60; ++i) w.Frame(1.0f / 60);
  EXPECT_EQ(c->n, 50);
}

TEST(World, HandlesReadEmptyAfterDestroyAndSlotReuse) {
  World w;
  auto* o = w.CreateObject("a");
  auto* r = o->AddComponent<Recorder>();
  Handle<GameObject> ho(o);
  Handle<Recorder> hr(r);
  w.Destroy(o);
  EXPECT_TRUE(ho);  // still there until the end of the frame
  w.Frame(0.016f);
  EXPECT_FALSE(ho);
  // Destroying the object also empties handles to its components, though only the object was
  // passed to Destroy.
  EXPECT_FALSE(hr);
  auto* again = w.CreateObject("b");  // may reuse the slot
  // Checked again after a new object exists: if that object took the freed slot, the old handle
  // must not start pointing at it.
  EXPECT_FALSE(ho);
  EXPECT_TRUE(Handle<GameObject>(again));
}

TEST(World, FindObjectsOfTypeFollowsComponentsAsTheyComeAndGo) {
  struct Special : Recorder {
    using Recorder::Recorder;
  };
  World w;
  // Joins the tags in the order the search returns them, so comparing strings checks order as well
  // as membership.
  auto tags = [&](bool includeInactive) {
    std::string out;
    for (auto* r : w.FindObjectsOfType<Recorder>(includeInactive)) out += r->tag;
    return out;
  };
  auto* a = w.CreateObject("a");
  a->AddComponent<Recorder>("1");
  auto* b = w.CreateObject("b", &a->transform);
  b->AddComponent<Special>("2");
  EXPECT_EQ(tags(false), "12");  // the first search builds the index
  // A search for the subclass leaves out the plain Recorder, while the search for the base above
  // found both.
  EXPECT_EQ(w.FindObjectsOfType<Special>().size(), 1u);
  // The component goes on object a, which is older than b, yet is expected after b's "2": order
  // follows the components' creation, not that of their objects.
  auto* three = a->AddComponent<Recorder>("3");  // to an older object: still found in creation order
  auto* c = w.CreateObject("c");
  c->AddComponent<Special>("4");
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* active;
    const char* all;
  };
  // The steps are cumulative. Deactivating a hides "1" and "3" on it and "2" on its child b,
  // leaving "4", while the search that includes inactive ones still finds all four. Later "5" and
  // "6" must follow "4" even if they occupy slots freed by older objects.
  Step steps[] = {
      {"attached after the first search", [] {}, "1234", "1234"},
      {"a child's parent deactivated", [&] { a->SetActive(false); }, "4", "1234"},
      {"reactivated", [&] { a->SetActive(true); }, "1234", "1234"},
      {"one component destroyed, before the frame ends", [&] { w.Destroy(three); }, "1234", "1234"},
      {"the frame ended", [&] { w.Frame(0.016f); }, "124", "124"},
      {"an object destroyed with its child", [&] { w.Destroy(a); w.Frame(0.016f); }, "4", "4"},
      {"new objects in the freed slots",
       [&] {
         w.CreateObject("d")->AddComponent<Recorder>("5");
         w.CreateObject("e")->AddComponent<Special>("6");
       },
       "456", "456"},
      {"destroyed at once", [&] { w.DestroyImmediate(c); }, "56", "56"},
  };
  for (auto& s : steps) {
    s.act();
    EXPECT_EQ(tags(false), s.active) << s.what;
    EXPECT_EQ(tags(true), s.all) << s.what;
  }
  ASSERT_NE(w.FindObjectOfType<Special>(), nullptr);
  // With "2" and "4" destroyed, "6" is the only Special left; "5" is a plain Recorder and does not
  // count.
  EXPECT_EQ(w.FindObjectOfType<Special>()->tag, "6");
}

TEST(World, ItsListsOfObjectsAndComponentsStayExactHoweverThingsAreDestroyed) {
  // Each pause call adds one letter, so a component that is skipped, called twice or called out of
  // order shows up in the string.
  struct Pauser : Component {
    std::string tag;
    std::string* heard;
    Pauser(std::string t, std::string* h) : tag(std::move(t)), heard(h) {}
    void OnApplicationPause(bool) override { *heard += tag; }
  };
  World w;
  std::string heard;
  auto make = [&](const char* name, Transform* parent = nullptr) {
    auto* o = w.CreateObject(name, parent);
    o->AddComponent<Pauser>(name, &heard);
    return o;
  };
  auto* a = make("a");
  auto* b = make("b");
  auto* c = make("c");
  auto* d = make("d");
  auto* e = make("e");
  auto* f = make("f");
  make("g", &f->transform);
  auto objects = [&] {
    std::string out;
    for (auto* o : w.Objects()) out += o->name;
    return out;
  };
  auto components = [&] {  // the world's own list, in the order it calls them
    heard.clear();
    // Pause(true) is repeated at every step without a resume between, and each call is expected to
    // reach the components again.
    w.Pause(true);
    return heard;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* objects;
    const char* components;
  };
  // Objects and components are compared separately because they can differ: once d loses its
  // Pauser, d stays among the objects but drops out of the components. The step with c leaves a
  // queued destroy for something already gone, and the following frame must pass over it without
  // removing anything else.
  Step steps[] = {
      {"one queued, before the frame ends", [&] { w.Destroy(b); }, "abcdefg", "abcdefg"},
      {"the frame ended", [&] { w.Frame(0.016f); }, "acdefg", "acdefg"},
      {"one queued, then destroyed at once", [&] { w.Destroy(c); w.DestroyImmediate(c); }, "adefg", "adefg"},
      {"the frame that would have destroyed it", [&] { w.Frame(0.016f); }, "adefg", "adefg"},
      {"a component alone", [&] { w.Destroy(d->GetComponent<Pauser>()); w.Frame(0.016f); }, "adefg", "aefg"},
      {"one more once the lists were closed up", [&] { w.DestroyImmediate(e); }, "adfg", "afg"},
      {"a parent with its child", [&] { w.Destroy(f); w.Frame(0.016f); }, "ad", "a"},
      {"new ones after", [&] { make("h"); make("i"); }, "adhi", "ahi"},
      {"the first one", [&] { w.DestroyImmediate(a); w.Frame(0.016f); }, "dhi", "hi"},
  };
  for (auto& s : steps) {
    s.act();
    EXPECT_EQ(objects(), s.objects) << s.what;
    EXPECT_EQ(components(), s.components) << s.what;
  }
}

TEST(World, DeactivationCallsOnDisableAndReactivationOnEnableWithoutSecondAwakeOrStart) {
  World w;
  w.time.fixedDeltaTime = 100;  // no fixed steps in this test
  auto* parent = w.CreateObject("p");
  auto* child = w.CreateObject("c", &parent->transform);
  child->AddComponent<Recorder>("c");
  // This frame uses up Start, so a second Start after reactivation would show in the trace cleared
  // below.
  w.Frame(0.016f);
  g_trace.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // A frame while the parent is inactive adds nothing to the trace: the child gets no Update
  // although only its parent was switched off.
  w.Frame(0.016f);
  parent->SetActive(true);
  w.Frame(0.016f);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST(World, InactiveObjectAwakesOnFirstActivation) {
  World w;
  g_trace.clear();
  auto* o = w.CreateObject("x");
  // Must come before AddComponent; on an active object Awake would run during the add and there
  // would be nothing left to defer.
  o->SetActive(false);
  o->AddComponent<Recorder>("x");
  EXPECT_TRUE(g_trace.empty());
  o->SetActive(true);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST(Sequences, WaitFramesSecondsAndChildren) {
  World w;
  std::vector<std::string> log;
  auto* o = w.CreateObject("s");
  auto* s = o->AddComponent<Waiter>(&log);
  // The body has run to its first co_await by the time this returns, so "begin" is logged before
  // any frame.
  s->StartSequence(s->Run());
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  w.Frame(1.0f / 60);
  EXPECT_EQ(log.back(), "frame");
  for (int i = 0; i < 5; ++i) w.Frame(1.0f / 60);
  EXPECT_EQ(log.back(), "frame");  // 5/60 s < 0.1 s
  // The sixth frame after the wait began brings it to 6/60 = 0.1 s. "waited" and "child" are both
  // logged in this frame, since starting the child costs no extra one.
  w.Frame(1.0f / 60);
  EXPECT_EQ(log.back(), "child");
  // The child finishes and its parent resumes within this same frame, which also leaves no
  // sequence running.
  w.Frame(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame", "waited", "child", "child end", "after child"}));
  EXPECT_EQ(w.RunningSequenceCount(), 0u);
}

TEST(Sequences, StopOnDeactivationDestroyAndStopAll) {
  World w;
  struct Ticker : Component {
    int ticks = 0;
    Sequence Tick() {
      // Has no exit of its own, so it ends only when something stops it from outside.
      for (;;) {
        ++ticks;
        co_await NextFrame{};
      }
    }
  };
  auto* o = w.CreateObject("t");
  auto* t = o->AddComponent<Ticker>();
  t->StartSequence(t->Tick());
  w.Frame(0.016f);
  // One tick comes from StartSequence itself and one from the frame.
  EXPECT_EQ(t->ticks, 2);
  o->SetActive(false);
  w.Frame(0.016f);
  o->SetActive(true);
  w.Frame(0.016f);
  EXPECT_EQ(t->ticks, 2);  // deactivation ended it for good
  t->StartSequence(t->Tick());
  // The third tick happened at the start, before this stop, so the next frame must leave the count
  // at 3.
  t->StopAllSequences();
  w.Frame(0.016f);
  EXPECT_EQ(t->ticks, 3);
  t->StartSequence(t->Tick());
  // The sequence has to go with its object at the end of the frame; an endless one left behind
  // would keep the running count above 0.
  w.Destroy(o);
  w.Frame(0.016f);
  EXPECT_EQ(w.RunningSequenceCount(), 0u);
}

TEST(Scenes, LoadKeepsPersistentObjectsAndReplacesTheRest) {
  World w;
  int builds = 0;
  // The builder runs once per load, so the counter tells real rebuilds from loads that reuse what
  // is there. It holds a reference to the counter, which must stay alive while scenes can load.
  w.RegisterScene(0, "Intro", [&](World& world) {
    ++builds;
    world.CreateObject("scene-object");
  });
  auto* keep = w.CreateObject("keeper");
  keep->MarkPersistent();
  w.LoadScene(0);
  auto* first = w.Find("scene-object");
  ASSERT_NE(first, nullptr);
  Handle<GameObject> h(first);
  w.LoadScene(0);
  // Both loads make an object of the same name, so finding the name proves little. The empty
  // handle shows that the first object really was replaced.
  EXPECT_FALSE(h);
  EXPECT_NE(w.Find("scene-object"), nullptr);
  EXPECT_NE(w.Find("keeper"), nullptr);
  // With 2 as the second argument the load is still pending after one frame and done after the
  // next. Its build is the third, after the two direct loads.
  auto op = w.LoadSceneAsync(0, 2);
  w.Frame(0.016f);
  EXPECT_FALSE(op->isDone);
  w.Frame(0.016f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(builds, 3);
}

namespace {
struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Tag : Component {};
}  // namespace

// The order of the AddComponent calls matters: Round is added before Square, so asking a for Shape
// must give the Round.
TEST(GetComponent, FindsTheFirstOfAClassOrItsSubclassesWhateverWasAskedBefore) {
  World w;
  auto* a = w.CreateObject("a");
  auto* tag = a->AddComponent<Tag>();
  auto* round = a->AddComponent<Round>();
  auto* square = a->AddComponent<Square>();
  auto* b = w.CreateObject("b");
  auto* onlySquare = b->AddComponent<Square>();
  // Asked twice in a row and after other classes, so answers kept from earlier asks are used.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(a->GetComponent<Tag>(), tag);
    EXPECT_EQ(a->GetComponent<Shape>(), round);  // the first that is one, not the exact class
    EXPECT_EQ(a->GetComponent<Square>(), square);
    EXPECT_EQ(a->GetComponent<Round>(), round);
    // The same question has just succeeded on a, so an answer remembered for one object must not
    // leak to another with different components.
    EXPECT_EQ(b->GetComponent<Round>(), nullptr);
    EXPECT_EQ(b->GetComponent<Shape>(), onlySquare);
    EXPECT_EQ(b->GetComponent<Tag>(), nullptr);
    std::vector<Shape*> shapes;
    a->GetComponentsInChildren<Shape>(shapes);
    // The search covers the starting object itself, not only its children, and gives subclass
    // matches in the order they were added.
    EXPECT_EQ(shapes, (std::vector<Shape*>{round, square}));
  }
}
