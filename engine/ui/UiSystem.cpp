/*
 * Owns the canvases and turns finger input into presses, drags and releases on their widgets, one
 * Hold per finger. ProcessInput finds the target by raycast and the Hold keeps it captured until
 * release; Update ticks the active widgets. Destroyed widgets stay in memory, marked, until Sweep
 * runs with no dispatch in progress, so callbacks can destroy widgets that are still in use
 * further up the stack. The same trees can be driven by path and written out as JSON or reduced to
 * a hash that tells whether the dump may have changed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace eng {

using ui::Canvas;
using ui::Rect;
using ui::Widget;
using ui::Xform;
using nlohmann::json;

namespace {
// Callbacks may destroy widgets; while one runs, destroyed widgets are only marked.
struct DispatchGuard {
  int& depth;
  explicit DispatchGuard(int& d) : depth(d) { ++depth; }
  ~DispatchGuard() { --depth; }
};

// Climbs to the root because a widget under a destroyed ancestor goes with it even when its own
// flag is clear. Null gives false.
bool Dying(const Widget* w) {
  for (; w; w = w->parent())
    if (w->destroyed()) return true;
  return false;
}

// Erasing a widget frees its whole subtree through unique_ptr, so the recursion visits the
// survivors alone.
void Prune(std::vector<std::unique_ptr<Widget>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w->destroyed(); }), list.end());
  for (auto& w : list) Prune(const_cast<std::vector<std::unique_ptr<Widget>>&>(w->children()));
}
}  // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

// The input last given to ProcessInput wins; before the first call the current world's input is
// used, and without a world the result is null.
Input* UiSystem::input() const {
  if (input_) return input_;
  return World::HasCurrent() ? &World::Current().input : nullptr;
}

Vec2 UiSystem::ScreenSize() const {
  Input* in = input();
  return in && in->screenSize.x > 0 && in->screenSize.y > 0 ? in->screenSize : DefaultScreen();
}

// ---------------------------------------------------------------- canvases

Canvas* UiSystem::CreateCanvas(std::string name, GameObject* owner) {
  auto c = std::make_unique<Canvas>();
  c->name = std::move(name);
  c->system_ = this;
  c->serial_ = ++nextSerial_;
  if (owner) {
    c->ownerWorld_ = &owner->world();
    c->owner_ = owner->id();
  }
  Canvas* raw = c.get();
  canvases_.push_back(std::move(c));
  return raw;
}

bool UiSystem::CanvasAlive(const Canvas& c) const {
  return !c.destroyed() && (!c.ownerWorld_ || c.ownerWorld_->IsAlive(c.owner_));
}

Canvas* UiSystem::FindCanvas(std::string_view name) const {
  for (auto& c : canvases_)
    if (c->name == name && CanvasAlive(*c)) return c.get();
  return nullptr;
}

// The part before the first slash names the canvas and the rest is looked up inside it:
// "shop/list/item" searches canvas "shop" for "list/item". A path without a slash gives the canvas
// itself.
Widget* UiSystem::Find(std::string_view path) const {
  auto slash = path.find('/');
  Canvas* c = FindCanvas(path.substr(0, slash));
  if (!c || slash == std::string_view::npos) return c;
  return c->Find(path.substr(slash + 1));
}

// Starting from the newest canvas and sorting stably puts the later one on top when sort orders
// tie. Created as A(0), B(0), C(5), they come out as C, B, A. Inactive canvases are included, so
// callers filter them.
std::vector<Canvas*> UiSystem::CanvasesTopFirst() const {
  std::vector<Canvas*> out;
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if (CanvasAlive(**it)) out.push_back(it->get());
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder > b->sortOrder; });
  return out;
}

// Does nothing during a dispatch; destroyPending_ stays set and a later call does the work.
// Canvases whose owner is gone are marked first, so they take the same path as those destroyed
// directly.
void UiSystem::Sweep() {
  if (dispatchDepth_ > 0) return;
  for (auto& c : canvases_)
    if (!c->destroyed() && !CanvasAlive(*c)) {
      c->destroyed_ = true;
      destroyPending_ = true;
    }
  if (!destroyPending_) return;
  destroyPending_ = false;
  // Captures and focus are raw pointers, so they must be cleared before the erasing below frees
  // what they point to; Dying also needs the parent chain intact.
  for (auto& p : holds_)
    if (Dying(p.capture)) p.capture = nullptr;
  if (Dying(focused_)) focused_ = nullptr;
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](auto& c) { return c->destroyed(); }),
                  canvases_.end());
  for (auto& c : canvases_) Prune(c->children_);
}

// ---------------------------------------------------------------- hit testing

Widget* UiSystem::RaycastNode(Widget& w, const Rect& rect, const Xform& xf, Vec2 p, const Rect& clip, float alpha) const {
  Rect screen = xf.Apply(rect);
  Rect childClip = w.ClipsChildren() ? clip.Intersect(screen) : clip;
  Rect content = w.ContentRect(rect);
  auto& kids = w.children_;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Widget& c = **it;
    if (!c.activeSelf_ || c.destroyed_ || !c.blocksRaycasts) continue;
    // Alpha multiplies down the tree: 0.02 under a parent at 0.04 gives 0.0008, too faint to be
    // hit.
    float a = alpha * c.alpha;
    if (a <= 1e-3f) continue;
    Rect cr;
    Xform cx;
    c.LayoutIn(content, xf, cr, cx);
    if (Widget* hit = RaycastNode(c, cr, cx, p, childClip, a)) return hit;
  }
  if (w.raycastTarget && screen.Contains(p) && clip.Contains(p)) return &w;
  return nullptr;
}

Widget* UiSystem::Raycast(Vec2 screen) const {
  for (Canvas* c : CanvasesTopFirst()) {
    if (!c->activeSelf_ || !c->blocksRaycasts || c->alpha <= 1e-3f) continue;
    Rect r;
    Xform xf;
    c->RootLayout(r, xf);
    if (Widget* hit = RaycastNode(*c, r, xf, screen, xf.Apply(r), c->alpha)) return hit;
  }
  return nullptr;
}

// Stricter than FindUsable: it also turns down widgets that are marked, or under a marked
// ancestor, but not yet swept.
bool UiSystem::Usable(const Widget& w) const {
  return !Dying(&w) && w.IsVisible() && w.IsInteractableInHierarchy() && w.canvas() && CanvasAlive(*w.canvas());
}

ui::PointerEvent UiSystem::EventFor(const Widget& w, Vec2 position, Vec2 pressPosition) const {
  Rect r;
  Xform xf;
  w.ComputeLayout(r, xf);
  ui::PointerEvent e;
  e.position = position;
  e.pressPosition = pressPosition;
  e.screenRect = xf.Apply(r);
  // The sign is dropped and a scale near zero becomes 1, so pixelsPerUnit can be used as a
  // divisor: a mirrored scale of -2 gives 2.
  auto unit = [](float s) { return std::fabs(s) > 1e-6f ? std::fabs(s) : 1.f; };
  e.pixelsPerUnit = {unit(xf.scale.x), unit(xf.scale.y)};
  e.inside = e.screenRect.Contains(position);
  return e;
}

// ---------------------------------------------------------------- the frame

UiSystem::Hold& UiSystem::HoldFor(int id) {
  for (auto& p : holds_)
    if (p.id == id) return p;
  holds_.push_back(Hold{});
  holds_.back().id = id;
  return holds_.back();
}

const UiSystem::Hold* UiSystem::FindHold(int id) const {
  for (auto& p : holds_)
    if (p.id == id) return &p;
  return nullptr;
}

// Pass a real widget: null would match any finger that holds nothing.
bool UiSystem::Captured(const Widget* w) const {
  for (auto& p : holds_)
    if (p.capture == w) return true;
  return false;
}

Widget* UiSystem::pressedWidget(int touchId) const {
  const Hold* p = FindHold(touchId);
  return p ? p->capture : nullptr;
}

Widget* UiSystem::pressedWidget() const { return pressedWidget(primaryId_); }

void UiSystem::ProcessInput(Input& input) {
  input_ = &input;
  // Must come before the guard, which raises the depth and would make this Sweep return at once.
  Sweep();
  DispatchGuard guard(dispatchDepth_);
  // Fingers the input no longer lists: their holds end (a finger always leaves with a release,
  // so only a replaced input gets here).
  for (size_t i = 0; i < holds_.size();) {
    if (input.FindTouch(holds_[i].id)) {
      ++i;
      continue;
    }
    // The Hold is copied and erased before the release, so the callback runs with the list already
    // updated. The index stays put because the next entry slides into this place.
    Hold gone = holds_[i];
    holds_.erase(holds_.begin() + long(i));
    ReleaseCapture(gone, gone.pressPosition, true);
  }
  // Each finger is its own press: one holds the stick while another taps a button. A new
  // finger grows the list, so presses are looked up by id each time, never kept across fingers.
  const std::vector<Input::Touch> touches = input.touches();
  for (const Input::Touch& t : touches) {
    // Edges within one frame: up then down again (a new press) or down then up (a quick tap).
    bool upFirst = t.pressed && t.released && t.down;
    if (upFirst) ReleaseCapture(HoldFor(t.id), t.position, false);
    if (t.pressed)
      HandlePress(HoldFor(t.id), t.position);
    else if (t.down)
      HandleDrag(HoldFor(t.id), t.position);
    if (t.released && !upFirst) ReleaseCapture(HoldFor(t.id), t.position, false);
  }
  primaryId_ = input.primaryTouchId();
  const Hold* primary = FindHold(primaryId_);
  // A finger that went down on the UI keeps counting as over it after sliding off, so a drag begun
  // on a control is not taken for one in the scene.
  pointerOverUI_ = (primary && primary->onUi) || Raycast(input.pointer().position) != nullptr;
}

void UiSystem::HandlePress(Hold& p, Vec2 position) {
  if (p.capture) ReleaseCapture(p, position, true);  // a release the shell never sent
  Widget* hit = Raycast(position);
  // Set from the hit and not from the handler, so a plain picture that reacts to nothing still
  // counts as UI.
  p.onUi = hit != nullptr;
  p.pressPosition = position;
  Widget* handler = hit;
  while (handler && !handler->HandlesPointer()) handler = handler->parent_;
  // Pressing anywhere but the edited field ends the edit. This happens before the Usable check
  // below, so a handler that gets hidden or destroyed by it is not captured.
  if (focused_ && handler != focused_) focused_->EndEdit();
  p.capture = nullptr;
  // A control already held by another finger stays with that finger.
  if (handler && Usable(*handler) && !Captured(handler)) {
    p.capture = handler;
    Vec2 pressPosition = p.pressPosition;
    handler->OnPointerDown(EventFor(*handler, position, pressPosition));
  }
}

// A control that became unusable while held is released as cancelled. One that does not want drags
// gives way, past the threshold, to the nearest usable ancestor scroll view that scrolls on some
// axis and is not held by another finger.
void UiSystem::HandleDrag(Hold& p, Vec2 position) {
  if (!p.capture) return;
  if (!Usable(*p.capture)) {
    ReleaseCapture(p, position, true);
    return;
  }
  Widget* held = p.capture;
  Vec2 pressPosition = p.pressPosition;
  // A drag that starts on a button inside a scroll view scrolls it instead of clicking.
  if (!held->WantsDrag() && (position - pressPosition).Length() > dragThreshold) {
    for (Widget* w = held->parent_; w; w = w->parent_) {
      auto* sv = dynamic_cast<ui::ScrollView*>(w);
      if (!sv || !(sv->horizontal || sv->vertical) || !Usable(*sv) || Captured(sv)) continue;
      // The old control is let go as cancelled before the scroll view takes over. The view gets a
      // pointer down carrying the original press position, then the drag, so it sees the whole
      // movement since the press.
      ReleaseCapture(p, position, true);
      p.capture = sv;
      ui::PointerEvent e = EventFor(*sv, position, pressPosition);
      sv->OnPointerDown(e);
      sv->OnDrag(e);
      return;
    }
  }
  held->OnDrag(EventFor(*held, position, pressPosition));
}

// The capture is cleared before the callback, so the finger no longer holds the widget while
// OnPointerUp runs. A dying widget gets no event; one that is hidden or disabled still gets it,
// marked as cancelled.
void UiSystem::ReleaseCapture(Hold& p, Vec2 position, bool cancelled) {
  Widget* w = p.capture;
  p.capture = nullptr;
  if (!w || Dying(w)) return;
  w->OnPointerUp(EventFor(*w, position, p.pressPosition), cancelled || !Usable(*w));
}

void UiSystem::TickNode(Widget& w, float dt) {
  if (!w.activeSelf_ || w.destroyed_) return;
  w.Tick(dt);
  // Indexed because a Tick may add children and reallocate the list. None are erased meanwhile,
  // since the guard in Update holds Sweep back.
  for (size_t i = 0; i < w.children_.size(); ++i) TickNode(*w.children_[i], dt);
}

void UiSystem::Update(float unscaledDt) {
  Sweep();
  {
    // The inner block ends the guard before the second Sweep, which then frees what the ticks
    // destroyed.
    DispatchGuard guard(dispatchDepth_);
    for (size_t i = 0; i < canvases_.size(); ++i)
      if (CanvasAlive(*canvases_[i])) TickNode(*canvases_[i], unscaledDt);
  }
  Sweep();
}

void UiSystem::SetFocus(ui::InputField* field) {
  // The old field ends its edit before the new one is stored, so whatever EndEdit leaves in
  // focused_ is overwritten. A null field just clears the focus.
  if (focused_ && focused_ != field) focused_->EndEdit();
  focused_ = field;
  if (field) field->focused_ = true;
}

// ---------------------------------------------------------------- automation

Widget* UiSystem::FindUsable(std::string_view path, std::string& error) const {
  std::string p(path);
  Widget* w = Find(path);
  if (!w) {
    error = "no widget '" + p + "'";
    return nullptr;
  }
  if (!w->IsVisible()) {
    error = "widget '" + p + "' is hidden";
    return nullptr;
  }
  if (!w->IsInteractableInHierarchy()) {
    error = "widget '" + p + "' is not interactable";
    return nullptr;
  }
  return w;
}

namespace {
// Needs a non-null widget, since the error text asks for its kind.
ui::Selectable* AsSelectable(Widget* w, std::string_view path, std::string& error) {
  auto* s = dynamic_cast<ui::Selectable*>(w);
  if (!s) error = "widget '" + std::string(path) + "' is a " + w->Kind() + " and cannot be clicked";
  return s;
}
}  // namespace

// Acts on the control directly, without a raycast or a Hold, so a widget covered by another can
// still be clicked by path.
bool UiSystem::Click(std::string_view path, std::string& error) {
  Sweep();
  Widget* w = FindUsable(path, error);
  auto* s = w ? AsSelectable(w, path, error) : nullptr;
  if (!s) return false;
  DispatchGuard guard(dispatchDepth_);
  s->Click();
  return true;
}

bool UiSystem::Press(std::string_view path, std::string& error) {
  Sweep();
  Widget* w = FindUsable(path, error);
  auto* s = w ? AsSelectable(w, path, error) : nullptr;
  if (!s) return false;
  DispatchGuard guard(dispatchDepth_);
  s->Press();
  return true;
}

bool UiSystem::Release(std::string_view path, std::string& error) {
  Sweep();
  // Plain Find instead of FindUsable: a control hidden while it was held must still be reachable
  // to end its hold.
  Widget* w = Find(path);
  if (!w) {
    error = "no widget '" + std::string(path) + "'";
    return false;
  }
  auto* s = AsSelectable(w, path, error);
  if (!s) return false;
  if (!s->pressed()) {
    error = "widget '" + std::string(path) + "' is not pressed";
    return false;
  }
  DispatchGuard guard(dispatchDepth_);
  // A control hidden or disabled while held ends its hold without a click.
  s->Release(Usable(*s));
  return true;
}

bool UiSystem::InputText(std::string_view path, const std::string& text, std::string& error) {
  Sweep();
  Widget* w = FindUsable(path, error);
  if (!w) return false;
  auto* f = dynamic_cast<ui::InputField*>(w);
  if (!f) {
    error = "widget '" + std::string(path) + "' is a " + w->Kind() + ", not an input field";
    return false;
  }
  DispatchGuard guard(dispatchDepth_);
  f->Focus();
  f->SetText(text);
  f->EndEdit();
  return true;
}

// ---------------------------------------------------------------- dump

void UiSystem::DumpNode(const Widget& w, const Rect& rect, const Xform& xf, float alpha, bool includeInactive,
                        json& out) const {
  Rect s = xf.Apply(rect);
  out["name"] = w.name;
  out["kind"] = w.Kind();
  out["path"] = w.Path();
  out["rect"] = json::array({ui::RoundForDump(s.x), ui::RoundForDump(s.y), ui::RoundForDump(s.w), ui::RoundForDump(s.h)});
  out["alpha"] = ui::RoundForDump(alpha);
  if (!w.activeInHierarchy()) out["active"] = false;
  if (w.HandlesPointer()) out["interactable"] = w.IsInteractableInHierarchy();
  if (w.rotation != 0) out["rotation"] = ui::RoundForDump(w.rotation);
  w.DumpFields(out);
  json kids = json::array();
  Rect content = w.ContentRect(rect);
  for (auto& c : w.children_) {
    if (c->destroyed_ || (!includeInactive && !c->activeSelf_)) continue;
    Rect cr;
    Xform cx;
    c->LayoutIn(content, xf, cr, cx);
    json node = json::object();
    DumpNode(*c, cr, cx, alpha * c->alpha, includeInactive, node);
    kids.push_back(std::move(node));
  }
  if (!kids.empty()) out["children"] = std::move(kids);
}

json UiSystem::Dump(const DumpOptions& options) const {
  json out = {{"screen", ui::DumpVec(ScreenSize())}, {"pointerOverUI", pointerOverUI_}};
  // With a root, the widget is dumped even if it is inactive itself, with rect and alpha worked
  // out through its ancestors. An unknown path gives JSON null.
  if (!options.root.empty()) {
    Widget* w = Find(options.root);
    if (!w) return nullptr;
    Rect r;
    Xform xf;
    w->ComputeLayout(r, xf);
    json node = json::object();
    DumpNode(*w, r, xf, w->EffectiveAlpha(), options.includeInactive, node);
    out["widget"] = std::move(node);
    return out;
  }
  json list = json::array();
  auto order = CanvasesTopFirst();
  // Bottom first: the order the renderer draws them in.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas* c = *it;
    if (!options.includeInactive && !c->activeSelf_) continue;
    Rect r;
    Xform xf;
    c->RootLayout(r, xf);
    json node = json::object();
    DumpNode(*c, r, xf, c->alpha, options.includeInactive, node);
    list.push_back(std::move(node));
  }
  // The screen itself has no rect, so renderers that draw every node skip it.
  out["root"] = {{"name", ""}, {"kind", "Screen"}, {"path", ""}, {"children", std::move(list)}};
  return out;
}

// ---------------------------------------------------------------- dump hash

// FNV-1a over every input of the dump.
struct DumpHasher {
  uint64_t h = 14695981039346656037ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  // Hashes the raw bits, unrounded, so a change too small to show in the dump still changes the
  // hash.
  void F(float v) { Bytes(&v, sizeof v); }
  void V(Vec2 v) {
    F(v.x);
    F(v.y);
  }
  void I(int64_t v) { Bytes(&v, sizeof v); }
  // The length goes first so that neighbouring strings cannot blend: "ab", "c" and "a", "bc" have
  // the same bytes but different hashes.
  void S(const std::string& s) {
    I(int64_t(s.size()));
    Bytes(s.data(), s.size());
  }
  void C(const ui::Color& c) {
    F(c.r);
    F(c.g);
    F(c.b);
    F(c.a);
  }
};

// Feeds a widget and then its children in order, closing each with a marker. A holding B holding C
// gives A B C -1 -1 -1, while A holding both gives A B -1 C -1 -1; without markers the two would
// be equal.
void UiSystem::HashNode(const Widget& w, bool includeInactive, DumpHasher& h) const {
  h.S(w.name);
  h.V(w.anchorMin);
  h.V(w.anchorMax);
  h.V(w.pivot);
  h.V(w.anchoredPosition);
  h.V(w.sizeDelta);
  h.V(w.localScale);
  h.F(w.rotation);
  h.F(w.alpha);
  // Two flags in one number: active adds 1 and interactable adds 2, so both give 3.
  h.I(int64_t(w.activeSelf_) | int64_t(w.interactable) << 1);
  // The kinds' own fields; a kind this does not know is hashed through its dump.
  const std::type_info& type = typeid(w);
  if (auto* t = dynamic_cast<const ui::Text*>(&w)) {
    h.S(t->text);
    h.F(t->fontSize);
    h.C(t->color);
    h.I(int64_t(t->alignment));
  } else if (auto* i = dynamic_cast<const ui::Image*>(&w)) {
    h.S(i->sprite);
    h.C(i->color);
    h.I(int64_t(i->fillMethod));
    h.F(i->fillAmount);
    if (auto* s = dynamic_cast<const ui::Selectable*>(&w); s && s->pressed()) {
      // Shown pressed only while the finger is also inside: the dump knows.
      json fields = json::object();
      s->DumpFields(fields);
      h.I(fields.contains("pressed") ? 2 : 1);
    }
    if (auto* g = dynamic_cast<const ui::Toggle*>(&w)) h.I(g->isOn());
    if (auto* v = dynamic_cast<const ui::ScrollView*>(&w)) {
      h.V(v->scrollOffset);
      h.V(v->contentSize);
    }
    if (auto* f = dynamic_cast<const ui::InputField*>(&w)) {
      h.S(f->text());
      h.S(f->placeholder);
      h.I(f->isFocused());
    }
  } else if (auto* l = dynamic_cast<const ui::Slider*>(&w)) {
    h.F(l->value());
    h.F(l->minValue());
    h.F(l->maxValue());
  } else if (auto* j = dynamic_cast<const ui::Joystick*>(&w)) {
    h.V(j->Value());
    h.I(j->dragging());
  } else if (auto* c = dynamic_cast<const ui::Canvas*>(&w)) {
    h.I(c->sortOrder);
    h.F(c->CurrentScale());
  }
  // Compares exact types, so a class derived from a listed one counts as unknown and is hashed
  // through its dump as well. Add a kind here only once its fields are hashed above, or its
  // changes go unnoticed.
  bool known = type == typeid(Widget) || type == typeid(ui::Text) || type == typeid(ui::Image) || type == typeid(ui::Button) ||
               type == typeid(ui::Toggle) || type == typeid(ui::Slider) || type == typeid(ui::ScrollView) ||
               type == typeid(ui::InputField) || type == typeid(ui::Joystick) || type == typeid(ui::Canvas);
  if (!known) {
    json fields = json::object();
    w.DumpFields(fields);
    h.S(fields.dump());
  }
  for (auto& c : w.children_) {
    if (c->destroyed_ || (!includeInactive && !c->activeSelf_)) continue;
    HashNode(*c, includeInactive, h);
  }
  h.I(-1);  // the end of the children: a moved widget is not a renamed one
}

// Picks canvases and order as Dump does, and returns 0 where Dump gives null. Different hashes do
// not prove different dumps.
uint64_t UiSystem::DumpHash(const DumpOptions& options) const {
  DumpHasher h;
  h.V(ScreenSize());
  h.I(pointerOverUI_);
  if (!options.root.empty()) {
    Widget* w = Find(options.root);
    if (!w) return 0;
    // Its rect and alpha come from its ancestors.
    for (const Widget* p = w; p; p = p->parent_) HashNode(*p, true, h);
    return h.h;
  }
  auto order = CanvasesTopFirst();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas* c = *it;
    if (!options.includeInactive && !c->activeSelf_) continue;
    HashNode(*c, options.includeInactive, h);
  }
  return h.h;
}

}  // namespace eng
