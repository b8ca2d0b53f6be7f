/*
 * Builds and queries the widget tree and turns anchors into screen rectangles. A parent owns its
 * children through unique_ptr, so moving a widget means moving that pointer between or within
 * child lists. Activity, alpha, interactability and layout are worked out on demand by walking
 * parent links, so a changed field counts from the next query. Layout recurses up to the root,
 * where a canvas supplies the screen-dependent rect and scale, then resolves one level at a time
 * on the way back. Destroying only marks a widget and flags the UiSystem.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/UiSystem.h"
#include "engine/math/FloatMath.h"

namespace eng::ui {

std::string Color::ToHex() const {
  // Clamping first keeps each channel within two hex digits: 0.5 gives 127.5, rounds to 128 and
  // prints as 80. The text plus its terminator fills the ten bytes of buf exactly.
  auto byte = [](float v) { return int(std::lround(Clamp01(v) * 255.f)); };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

double RoundForDump(float v) {
  double r = std::round(double(v) * 100.0) / 100.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}
nlohmann::json DumpVec(Vec2 v) { return nlohmann::json::array({RoundForDump(v.x), RoundForDump(v.y)}); }

Rect Rect::Intersect(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Disjoint rects end up with zero size, not a negative one: spans 0..10 and 20..30 give x0 = 20,
  // x1 = 10 and width 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Xform::Apply(const Rect& r) const {
  Vec2 a = Apply(Vec2{r.x, r.y}), b = Apply(Vec2{r.x + r.w, r.y + r.h});
  // A negative scale mirrors the widget; its rect stays a plain box.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Widget::~Widget() {
  // The flag is shared with the handles and outlives the widget, which is how they learn that
  // their pointer is dead.
  if (alive_) *alive_ = false;
}

std::shared_ptr<const bool> Widget::LifeToken() const {
  if (!alive_) alive_ = std::make_shared<bool>(true);
  return alive_;
}

void Widget::Adopt(std::unique_ptr<Widget> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

bool Widget::SetParent(Widget* newParent) {
  // A widget already under newParent reports success and keeps its place among its siblings; a
  // null target or a widget without a parent reports false.
  if (!newParent || !parent_ || newParent == parent_) return newParent == parent_ && newParent;
  // Finding this widget on the way up from the target means the target lies in its own subtree, or
  // is the widget itself.
  for (const Widget* w = newParent; w; w = w->parent_)
    if (w == this) return false;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
  // Ownership must leave the slot before the erase, which would otherwise delete this widget in
  // the middle of its own method.
  std::unique_ptr<Widget> self = std::move(*it);
  siblings.erase(it);
  newParent->Adopt(std::move(self));
  return true;
}

void Widget::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [this](auto& p) { return p.get() == this; });
  // Rotation keeps the order of the others: moving B in A B C gives A C B.
  std::rotate(it, it + 1, s.end());
}

void Widget::SetAsFirstSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [this](auto& p) { return p.get() == this; });
  std::rotate(s.begin(), it, it + 1);
}

void Widget::SetSiblingAfter(const Widget& sibling) {
  if (!parent_ || sibling.parent_ != parent_ || &sibling == this) return;
  auto& s = parent_->children_;
  auto me = std::find_if(s.begin(), s.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<Widget> held = std::move(*me);
  s.erase(me);
  // Searched only after the erase, which shifts later siblings down. Moving A after C in A B C D
  // leaves B C D, then inserts to give B C A D.
  auto at = std::find_if(s.begin(), s.end(), [&sibling](auto& p) { return p.get() == &sibling; });
  s.insert(at + 1, std::move(held));
}

// An empty path returns this widget, and empty parts are skipped, so a//b equals a/b. Among
// children of the same name the first one not destroyed wins, with no backtracking if the rest of
// the path fails below it.
Widget* Widget::Find(std::string_view path) const {
  const Widget* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Widget* next = nullptr;
    for (auto& c : cur->children_)
      if (!c->destroyed_ && c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Widget*>(cur);
}

std::string Widget::Path() const {
  std::string p = name;
  for (const Widget* w = parent_; w; w = w->parent_) p = w->name + "/" + p;
  return p;
}

Canvas* Widget::canvas() const {
  const Widget* w = this;
  while (w->parent_) w = w->parent_;
  // Null when the topmost widget is not a canvas; system() then returns null too, so callers must
  // check.
  return dynamic_cast<Canvas*>(const_cast<Widget*>(w));
}

UiSystem* Widget::system() const {
  Canvas* c = canvas();
  return c ? c->system_ : nullptr;
}

// Only the widget passed to Destroy carries the mark, so ancestors are checked as well: a
// destroyed panel takes its whole subtree out of use.
bool Widget::activeInHierarchy() const {
  for (const Widget* w = this; w; w = w->parent_)
    if (!w->activeSelf_ || w->destroyed_) return false;
  return true;
}

float Widget::EffectiveAlpha() const {
  float a = 1;
  for (const Widget* w = this; w; w = w->parent_) a *= w->alpha;
  return a;
}

bool Widget::IsInteractableInHierarchy() const {
  for (const Widget* w = this; w; w = w->parent_)
    if (!w->interactable) return false;
  return true;
}

bool Widget::BlocksRaycastsInHierarchy() const {
  for (const Widget* w = this; w; w = w->parent_)
    if (!w->blocksRaycasts) return false;
  return true;
}

// The product of alphas counts, so two nested widgets at 0.03 give 0.0009 and are treated as
// hidden.
bool Widget::IsVisible() const { return activeInHierarchy() && EffectiveAlpha() > 1e-3f; }

void Widget::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (auto* s = system()) s->destroyPending_ = true;
}

Widget& Widget::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

Widget& Widget::Stretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {};
  // The size is relative to the parent when the anchors span it: margin 10 in a parent 200 wide
  // gives 200 - 20 = 180, centred by the pivot.
  sizeDelta = {-2 * margin, -2 * margin};
  return *this;
}

void Widget::LayoutIn(const Rect& parent, const Xform& parentXf, Rect& rect, Xform& xf) const {
  float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
  float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
  float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  // With a parent spanning 0..1000, both anchors and the pivot at 0.5, position 20 and size 100,
  // the pivot lands at 520 and the rect starts at 470.
  Vec2 pivotPos{ax0 + pivot.x * (ax1 - ax0) + anchoredPosition.x, ay0 + pivot.y * (ay1 - ay0) + anchoredPosition.y};
  rect = {pivotPos.x - pivot.x * w, pivotPos.y - pivot.y * h, w, h};
  // p -> parentXf(pivot + (p - pivot) * scale)
  xf.scale = {parentXf.scale.x * localScale.x, parentXf.scale.y * localScale.y};
  // The offset keeps the pivot fixed under scaling: with pivot 100, scale 2 and an identity parent
  // it is -100, so 100 maps to 100 and 150 to 200.
  xf.offset = parentXf.Apply(Vec2{pivotPos.x * (1 - localScale.x), pivotPos.y * (1 - localScale.y)});
}

void Widget::ComputeLayout(Rect& rect, Xform& xf) const {
  if (!parent_) {
    if (auto* c = dynamic_cast<const Canvas*>(this)) {
      c->RootLayout(rect, xf);
      return;
    }
    Vec2 screen = UiSystem::DefaultScreen();
    LayoutIn({0, 0, screen.x, screen.y}, {}, rect, xf);
    return;
  }
  Rect pr;
  Xform pxf;
  parent_->ComputeLayout(pr, pxf);
  // The parent's content rect is used rather than its own rect, so a scrolled parent shifts its
  // children.
  LayoutIn(parent_->ContentRect(pr), pxf, rect, xf);
}

Rect Widget::ScreenRect() const {
  Rect r;
  Xform xf;
  ComputeLayout(r, xf);
  return xf.Apply(r);
}

Vec2 Widget::LayoutSize() const {
  Rect r;
  Xform xf;
  ComputeLayout(r, xf);
  return {r.w, r.h};
}

// ---------------------------------------------------------------- canvas

float Canvas::ScaleFor(Vec2 screen) const {
  if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return scaleFactor > 0 ? scaleFactor : 1;
  // A screen without area has no usable logarithm below.
  if (screen.x <= 0 || screen.y <= 0) return 1;
  float lw = Log2(screen.x / referenceResolution.x), lh = Log2(screen.y / referenceResolution.y);
  if (shrinkToFit) return Exp2(std::min(lw, lh));
  // Blending logarithms treats doubling and halving evenly. For a 1080x1920 reference on a
  // 2160x1920 screen the logs are 1 and 0: a match of 0.5 gives about 1.41, while shrinkToFit
  // gives 1.
  return Exp2(LerpF(lw, lh, Clamp01(matchWidthOrHeight)));
}

float Canvas::CurrentScale() const { return ScaleFor(system_ ? system_->ScreenSize() : UiSystem::DefaultScreen()); }

void Canvas::RootLayout(Rect& rect, Xform& xf) const {
  Vec2 screen = system_ ? system_->ScreenSize() : UiSystem::DefaultScreen();
  float s = ScaleFor(screen);
  // Dividing by the scale gives the size in reference units: a 2160x1920 screen at scale 2 is laid
  // out as 1080x960, and the transform multiplies it back.
  rect = {0, 0, screen.x / s, screen.y / s};
  xf = {{0, 0}, {s, s}};
}

void Canvas::DumpFields(nlohmann::json& out) const {
  out["sortOrder"] = sortOrder;
  out["scale"] = std::round(CurrentScale() * 1000.0) / 1000.0;
}

}  // namespace eng::ui
