#include "game/ui/WorldLabelGuard.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/core/World.h"
#include "engine/math/FloatMath.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Widgets.h"
#include "game/seams/LookKind.h"
#include "game/ui/PlayCanvas.h"

namespace {

bool Overlap(const eng::ui::Rect& a, const eng::ui::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Width over height of the picture the shell draws for a label: a price tag is a fixed pill,
// speech bubbles and plain labels grow with their text (bold glyphs about 0.6 of the font).
bool IsBubble(game::LookKind k) { return k == game::LookKind::Bubble || k == game::LookKind::MapName; }

float Aspect(const eng::Renderable& r) {
  float chars = float(r.text.size());
  game::LookKind kind = game::LookOf(r);
  if (kind == game::LookKind::PriceSign) return r.text.find("gems") != std::string::npos ? 3.56f : 2.22f;
  // A barn's board is a fixed width with one row per kind.
  if (kind == game::LookKind::BarnBoard) return 512.f / (40 + 76 * float(std::count(r.text.begin(), r.text.end(), '\n') + 1));
  if (IsBubble(kind)) return std::max(96.f, 32 * chars + 72) / 120;
  return std::max(96.f, 32 * chars + 32) / 84;
}

// The drawn height as a share of the label's size: tags and bubbles are drawn a little smaller.
float HeightShare(const eng::Renderable& r) {
  if (game::LookOf(r) == game::LookKind::PriceSign) return 0.75f;
  if (IsBubble(game::LookOf(r))) return 0.9f;
  return 1;
}

}  // namespace

bool IsFloatingLabel(const eng::Renderable& r) {
  return r.shape == eng::Renderable::Shape::Label && game::LookOf(r) != game::LookKind::Board;
}

namespace {

bool IsFeedCount(const eng::Renderable& r) { return game::LookOf(r) == game::LookKind::Label && r.style == "feed"; }

// The camera's projection worked out once for many labels: each label then costs one turn into
// the view's axes instead of two projections.
struct LabelView {
  eng::Quat toView;
  eng::Vec3 position;
  eng::Vec2 screen;
  float tanHalf, aspect;
  explicit LabelView(eng::World& world) {
    eng::CameraRig& rig = world.cameras();
    const eng::CameraPose& pose = rig.Output();
    toView = pose.rotation.Inverse();
    position = pose.position;
    screen = world.input.screenSize;  // what the rig projects onto
    tanHalf = eng::Tan(pose.fieldOfView * eng::kDeg2Rad * 0.5f);
    aspect = screen.y > 0 ? screen.x / screen.y : 1;
  }
  // A point in the view's axes on the screen, in pixels (z: its depth), as CameraRig::WorldToScreen.
  eng::Vec3 Screen(eng::Vec3 local) const {
    float d = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    float ndcX = local.x / (d * tanHalf * aspect), ndcY = local.y / (d * tanHalf);
    return {(ndcX + 1) * 0.5f * screen.x, (1 - ndcY) * 0.5f * screen.y, local.z};
  }
  eng::ui::Rect Box(const eng::Renderable& label, float* depth = nullptr) const {
    const eng::Transform& t = label.transform();
    const eng::Vec3 scale = t.lossyScale();
    eng::Vec3 centre = t.position() + t.rotation() * eng::Scale(label.offset, scale);
    float h = label.size.y * HeightShare(label) * scale.y;
    // Sprites face the camera: their height runs along the view's up.
    eng::Vec3 local = toView * (centre - position);
    eng::Vec3 c = Screen(local), top = Screen(local + eng::Vec3{0, h / 2, 0});
    if (depth) *depth = c.z;
    if (c.z <= 0) return {};
    float halfH = std::fabs(c.y - top.y), halfW = halfH * Aspect(label);
    return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
  }
};

}  // namespace

eng::ui::Rect WorldLabelGuard::ScreenBox(const eng::Renderable& label, eng::World& world) { return LabelView(world).Box(label); }

std::vector<eng::ui::Rect> WorldLabelGuard::HudBoxes() const {
  std::vector<eng::ui::Rect> out;
  PlayCanvas* h = hud.get();
  if (!h) return out;
  auto add = [&](eng::ui::Widget* w) {
    if (w && w->IsVisible()) out.push_back(w->ScreenRect());
  };
  // Not the notice card: it passes in seconds over everything, and a sign hidden for it would
  // blink out whenever a message shows.
  for (eng::ui::Widget* w : {h->topLeft.get(), h->topRight.get(), h->topRightEvent.get(), h->shopButton.get(), h->joystickWidget.get()}) add(w);
  for (eng::ui::Widget* w : h->plortImage) add(w);
  if (h->playButtons)
    for (auto& b : h->playButtons->children()) add(b.get());
  return out;
}

void WorldLabelGuard::Check() {
  eng::World& world = gameObject().world();
  eng::Vec2 screen = world.input.screenSize;
  std::vector<eng::ui::Rect> controls = HudBoxes();
  eng::Transform::ReadPass reading;  // labels under one parent share its checks
  const LabelView view(world);
  // Slimes crowd together in a pen: their feed counts give way to every other label and to the
  // nearer counts, instead of printing over one another.
  struct Count {
    eng::Renderable* label;
    eng::ui::Rect box;
    float depth;
  };
  std::vector<Count> counts;
  std::vector<eng::ui::Rect> drawn;
  for (auto* r : world.FindObjectsOfTypeWhere<eng::Renderable>(IsFloatingLabel)) {
    float depth = 0;
    eng::ui::Rect box = view.Box(*r, &depth);
    bool onScreen = box.w > 0 && box.x >= 0 && box.y >= 0 && box.x + box.w <= screen.x && box.y + box.h <= screen.y;
    bool clear = onScreen && std::none_of(controls.begin(), controls.end(), [&](auto& c) { return Overlap(box, c); });
    if (clear && IsFeedCount(*r)) {
      counts.push_back({r, box, depth});
      continue;
    }
    if (clear) drawn.push_back(box);
    // A label wholly off the screen is not drawn anyway; keep it so, it costs nothing.
    r->visible = clear || (box.w > 0 && (box.x + box.w < 0 || box.y + box.h < 0 || box.x > screen.x || box.y > screen.y));
  }
  std::stable_sort(counts.begin(), counts.end(), [](const Count& a, const Count& b) { return a.depth < b.depth; });
  for (const Count& c : counts) {
    // A hidden count needs a little room to come back, so one bobbing on the edge does not blink.
    eng::ui::Rect box = c.box;
    if (!c.label->visible) {
      float mx = box.w * 0.1f, my = box.h * 0.1f;
      box = {box.x - mx, box.y - my, box.w + 2 * mx, box.h + 2 * my};
    }
    c.label->visible = std::none_of(drawn.begin(), drawn.end(), [&](auto& d) { return Overlap(box, d); });
    if (c.label->visible) drawn.push_back(c.box);
  }
}
