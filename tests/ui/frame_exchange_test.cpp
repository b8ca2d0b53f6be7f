// What a shell reads every frame instead of the JSON dumps: the render stream (transforms, and
// descriptions only when a look changes) and the UI dump's hash.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/common/StatePaths.h"
#include "engine/render/Renderable.h"
#include "engine/ui/UiSystem.h"
#include "tests/player/play_fixture.h"

namespace {

using nlohmann::json;

// Checks that a shell can follow the game by reading differences alone: an object is described
// again when its look changes, and the interface hash moves when the dump does. The render tests
// call Update on a real play scene and hold its records and changed looks against the full
// descriptions from StatePaths, matched by id so that list order does not matter. Update measures
// against the state it last saw, so a test of changes needs one call first as its baseline. The
// interface tests build a small canvas by hand and compare hashes taken before and after an edit
// or a pointer event.
std::map<int, json> ById(const json& list) {
  std::map<int, json> out;
  for (auto& o : list) out[o["id"].get<int>()] = o;
  return out;
}

struct RenderStreamTest : PlayScene {
  RenderStream stream;
  // A copy of each record's look serial, the number that changes when the object is described
  // anew. It has to be a copy, because the next Update changes the records.
  std::map<int, int> Serials() const {
    std::map<int, int> out;
    for (auto& r : stream.records()) out[r.id] = r.look;
    return out;
  }
  // Null when the object has no record, as when it is hidden. The pointer leads into the stream's
  // own records, so ask again after each Update.
  const RenderStream::Record* RecordOf(int id) const {
    for (auto& r : stream.records())
      if (r.id == id) return &r;
    return nullptr;
  }
  // Takes only a visible, enabled object, since a hidden one has no record to compare. Null if the
  // scene has none, which callers must check.
  eng::Renderable* SomeRenderable() {
    auto all = w().FindObjectsOfType<eng::Renderable>();
    for (auto* r : all)
      if (r->visible && r->enabled()) return r;
    return nullptr;
  }
};

TEST_F(RenderStreamTest, FirstUpdateDescribesWhatTheSceneListHoldsWithItsTransforms) {
  stream.Update(w());
  std::map<int, json> scene = ById(StatePaths::RenderList(w()));
  ASSERT_FALSE(scene.empty());
  // Nothing has been seen before the first Update, so the changed looks must be the whole scene.
  EXPECT_EQ(ById(stream.changedLooks()), scene);
  // With equal counts, and each record's id looked up in the scene below, neither side can hold an
  // object the other lacks.
  ASSERT_EQ(stream.records().size(), scene.size());
  for (auto& r : stream.records()) {
    const json& o = scene.at(r.id);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(r.position[i], o["position"][i].get<float>()) << o["name"];
      EXPECT_FLOAT_EQ(r.scale[i], o["scale"][i].get<float>()) << o["name"];
    }
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.rotation[i], o["rotation"][i].get<float>()) << o["name"];
  }
}

TEST_F(RenderStreamTest, OnlyObjectsWhoseLookChangedAreDescribedAgain) {
  stream.Update(w());
  auto before = Serials();
  Frames(5);  // the game runs: things move, but the looks of a standing ranch stay
  stream.Update(w());
  std::map<int, json> changed = ById(stream.changedLooks());
  // An id that is new since the baseline reads as 0 here, so an object that appeared meanwhile
  // passes with any other serial.
  for (auto& [id, o] : changed) EXPECT_NE(Serials()[id], before[id]) << o["name"];
  for (auto& [id, serial] : Serials())
    if (!changed.count(id) && before.count(id)) {
      EXPECT_EQ(serial, before[id]) << id;
    }

  eng::Renderable* r = SomeRenderable();
  ASSERT_NE(r, nullptr);
  int id = int(r->id().index);
  // Each part of the look is a change; moving is not.
  const std::vector<std::pair<const char*, std::function<void()>>> edits{
      {"colour", [r] { r->color ^= 0x010101; }},
      {"size", [r] { r->size.x += 0.5f; }},
      {"offset", [r] { r->offset.y += 0.1f; }},
      {"opacity", [r] { r->opacity = r->opacity < 1 ? 1.f : 0.5f; }},
      {"text", [r] { r->text += "!"; }},
      {"style", [r] { r->style += "x"; }},
      {"look", [r] { r->look = r->look == 1 ? 2 : 1; }},
      {"name", [r] { r->gameObject().name += "'"; }},
      {"shape", [r] { r->shape = r->shape == eng::Renderable::Shape::Box ? eng::Renderable::Shape::Sphere : eng::Renderable::Shape::Box; }},
  };
  // The edits pile up on one object, with an Update after each. No frame runs in between, so
  // nothing else in the scene can change and exactly one description is due.
  for (auto& [what, edit] : edits) {
    int serial = Serials()[id];
    edit();
    stream.Update(w());
    ASSERT_EQ(stream.changedLooks().size(), 1u) << what;
    EXPECT_EQ(stream.changedLooks()[0], StatePaths::RenderObject(*r)) << what;
    EXPECT_NE(Serials()[id], serial) << what;
  }
  int serial = Serials()[id];
  // A move reaches the record's position without a new description or serial. The local position
  // is changed, but the record is checked against the world position.
  r->transform().localPosition.x += 3;
  stream.Update(w());
  EXPECT_TRUE(stream.changedLooks().empty());
  EXPECT_EQ(Serials()[id], serial);
  EXPECT_FLOAT_EQ(RecordOf(id)->position[0], r->transform().position().x);
}

TEST_F(RenderStreamTest, AnObjectHiddenAndShownAgainIsNewToTheRenderer) {
  stream.Update(w());
  eng::Renderable* r = SomeRenderable();
  ASSERT_NE(r, nullptr);
  int id = int(r->id().index);
  int serial = Serials()[id];
  r->visible = false;
  stream.Update(w());
  EXPECT_EQ(RecordOf(id), nullptr);
  r->visible = true;
  stream.Update(w());
  ASSERT_NE(RecordOf(id), nullptr);
  // The look itself is the same as before, yet the serial is new: a renderer that dropped the
  // object when its record vanished needs the description again.
  EXPECT_NE(RecordOf(id)->look, serial);
  EXPECT_EQ(ById(stream.changedLooks()).count(id), 1u);
}

// ---------------------------------------------------------------- the UI dump's hash

class UiHashTest : public ::testing::Test {
 protected:
  eng::World world;
  // Bound to the world above, so it must stay declared after it.
  eng::UiSystem& ui = world.ui();
  eng::ui::Canvas* canvas = nullptr;
  eng::ui::Text* label = nullptr;
  eng::ui::Image* icon = nullptr;
  eng::ui::Button* button = nullptr;
  eng::ui::Joystick* stick = nullptr;
  eng::ui::Widget* hidden = nullptr;

  void SetUp() override {
    world.input.SetScreenSize({1080, 1920});
    canvas = ui.CreateCanvas("Hud");
    label = canvas->CreateChild<eng::ui::Text>("label");
    label->Place({0, 0}, {10, 10}, {200, 80});
    label->text = "12";
    icon = canvas->CreateChild<eng::ui::Image>("icon");
    icon->Place({0, 0}, {300, 10}, {80, 80});
    icon->sprite = "coin_icon";
    button = canvas->CreateChild<eng::ui::Button>("button");
    button->Place({1, 1}, {-300, -300}, {260, 260});
    stick = canvas->CreateChild<eng::ui::Joystick>("stick");
    stick->Place({0, 1}, {100, -500}, {380, 380});
    hidden = canvas->CreateChild<eng::ui::Text>("hidden");
    // Starts hidden so that the "shown" edit has a widget to bring into the dump.
    hidden->SetActive(false);
    world.Frame(1.0f / 60.0f);
  }
  void Frame() { world.Frame(1.0f / 60.0f); }
};

TEST_F(UiHashTest, MovesWithEveryChangeOfTheDumpAndOnlyThen) {
  uint64_t h = ui.DumpHash();
  Frame();
  EXPECT_EQ(ui.DumpHash(), h) << "a still HUD keeps its hash";
  const std::vector<std::pair<const char*, std::function<void()>>> edits{
      {"text", [&] { label->text = "13"; }},
      {"font size", [&] { label->fontSize += 2; }},
      {"text colour", [&] { label->color = eng::ui::Color(1, 0, 0); }},
      {"alignment", [&] { label->alignment = eng::ui::TextAnchor::MiddleLeft; }},
      {"sprite", [&] { icon->sprite = "gem_icon"; }},
      {"fill", [&] {
         icon->fillMethod = eng::ui::Image::FillMethod::Horizontal;
         icon->fillAmount = 0.5f;
       }},
      {"position", [&] { icon->anchoredPosition.x += 1; }},
      {"size", [&] { icon->sizeDelta.y += 1; }},
      {"scale", [&] { icon->localScale = {1.1f, 1.1f}; }},
      {"alpha", [&] { icon->alpha = 0.5f; }},
      {"rotation", [&] { icon->rotation = 10; }},
      {"shown", [&] { hidden->SetActive(true); }},
      {"hidden", [&] { icon->SetActive(false); }},
      {"not interactable", [&] { button->interactable = false; }},
      {"order", [&] { label->SetAsLastSibling(); }},
      {"renamed", [&] { label->name = "level"; }},
      {"screen", [&] { world.input.SetScreenSize({1170, 2532}); }},
      {"new widget", [&] { canvas->CreateChild<eng::ui::Widget>("extra"); }},
      {"canvas order", [&] { ui.CreateCanvas("Popup")->sortOrder = -1; }},
  };
  // The edits stay in place and their order matters: the icon's own edits come before the one that
  // hides it, because changes to a hidden widget would not alter the dump.
  for (auto& [what, edit] : edits) {
    // The full dump text is the reference. An edit that leaves it unchanged fails first, so the
    // hash is only judged on a real difference.
    std::string dump = ui.Dump().dump();
    uint64_t before = ui.DumpHash();
    edit();
    ASSERT_NE(ui.Dump().dump(), dump) << what << " changes the dump";
    EXPECT_NE(ui.DumpHash(), before) << what;
  }
  // A hidden widget is not in the dump, so nothing about it moves the hash.
  auto* off = canvas->CreateChild<eng::ui::Text>("off");
  // Hidden before the baseline is read, because hiding a shown widget would itself move the hash.
  off->SetActive(false);
  uint64_t before = ui.DumpHash();
  off->text = "changed";
  off->anchoredPosition.x += 50;
  EXPECT_EQ(ui.DumpHash(), before);
}

TEST_F(UiHashTest, PressesAndStickDragsMoveIt) {
  eng::Vec2 b = button->ScreenRect().Center();
  uint64_t h = ui.DumpHash();
  // A queued pointer event is taken up by the next frame, so a frame must run before the hash is
  // read.
  world.input.QueuePointer(b, true);
  Frame();
  uint64_t pressed = ui.DumpHash();
  EXPECT_NE(pressed, h) << "pressed";
  // The finger slides off the button: still held, no longer shown pressed.
  world.input.QueuePointer({10, 1900}, true);
  Frame();
  EXPECT_NE(ui.DumpHash(), pressed) << "slid off";
  world.input.QueuePointer({10, 1900}, false);
  Frame();
  Frame();

  eng::Vec2 s = stick->ScreenRect().Center();
  // A fresh baseline with nothing held; the dump text is kept too, so the end can check the
  // content as well as the hash.
  h = ui.DumpHash();
  std::string still = ui.Dump().dump();
  world.input.QueuePointer(s, true);
  Frame();
  uint64_t down = ui.DumpHash();
  world.input.QueuePointer(s + eng::Vec2{0, -120}, true);
  Frame();
  EXPECT_NE(ui.DumpHash(), down) << "the handle moved";
  world.input.QueuePointer(s + eng::Vec2{0, -120}, false);
  Frame();
  // Puts the released pointer back at the spot it had when the baseline was read, so only the
  // stick's own state could make a difference.
  world.input.QueuePointer({10, 1900}, false);
  Frame();
  Frame();
  EXPECT_EQ(ui.Dump().dump(), still);
  EXPECT_EQ(ui.DumpHash(), h) << "let go, the stick is back where it was";
}

}  // namespace
