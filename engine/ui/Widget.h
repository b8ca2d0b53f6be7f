#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/math/Vec.h"

namespace eng {
class UiSystem;
class World;
}

namespace eng::ui {

class Canvas;

// Colour of a widget, 0..1 per channel, so fades can tween `a` directly.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB, fully opaque.
  static Color Hex(uint32_t rgb, float a = 1) {
    return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f, float(rgb & 0xff) / 255.f, a};
  }
  std::string ToHex() const;  // "#RRGGBBAA"
  constexpr bool operator==(const Color&) const = default;
};

// Numbers of the dump, rounded to 1/100 so it stays stable and short.
double RoundForDump(float v);
nlohmann::json DumpVec(Vec2 v);

// Axis-aligned rectangle; in screen pixels y grows downwards from the top-left corner.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  Rect Intersect(const Rect& o) const;
};

// Maps layout units of a widget's space to screen pixels (scale, then offset; no rotation).
struct Xform {
  Vec2 offset;
  Vec2 scale{1, 1};
  Vec2 Apply(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
  Rect Apply(const Rect& r) const;
};

// What a widget under the pointer is told. Positions are screen pixels.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;
  Rect screenRect;       // the receiving widget's rect now
  Vec2 pixelsPerUnit;    // screen pixels per layout unit of the receiving widget
  bool inside = false;   // the pointer is inside screenRect
};

// A node of the UI tree. Layout follows the usual rect-transform model, in the canvas's
// reference units with y growing downwards: the anchors pick a box in the parent's rect (0..1),
// sizeDelta is added to that box's size, anchoredPosition moves the pivot away from the anchor
// point, localScale scales the widget and its children about the pivot. Fields are plain
// members so tweens can drive them.
class Widget {
 public:
  Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget();

  std::string name;
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  Vec2 localScale{1, 1};
  float rotation = 0;           // degrees, for the renderer only: hit tests ignore it
  float alpha = 1;              // multiplies down the tree; 0 hides the subtree
  bool interactable = true;     // false here disables every control below
  bool blocksRaycasts = true;   // false here lets the pointer through the whole subtree
  bool raycastTarget = false;   // this widget itself catches the pointer

  virtual const char* Kind() const { return "Widget"; }

  // --- tree ---
  template <class T = Widget>
  T* CreateChild(std::string childName) {
    static_assert(std::is_base_of_v<Widget, T>);
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    raw->name = std::move(childName);
    Adopt(std::move(owned));
    return raw;
  }
  Widget* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }
  // Moves this widget under another one (at the end, so drawn on top). False when that would
  // make a cycle or when this is a canvas.
  bool SetParent(Widget* newParent);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Moves this widget to just after `sibling` (drawn over it, under what follows it).
  void SetSiblingAfter(const Widget& sibling);
  // Relative path of descendants ("playButtons/shotButton"); destroyed ones are skipped.
  Widget* Find(std::string_view path) const;
  template <class T>
  T* FindAs(std::string_view path) const {
    return dynamic_cast<T*>(Find(path));
  }
  std::string Path() const;
  Canvas* canvas() const;
  UiSystem* system() const;

  // --- state ---
  bool activeSelf() const { return activeSelf_; }
  void SetActive(bool value) { activeSelf_ = value; }
  bool activeInHierarchy() const;
  float EffectiveAlpha() const;
  bool IsInteractableInHierarchy() const;
  bool BlocksRaycastsInHierarchy() const;
  // Active, not faded out, not destroyed: what a player could see.
  bool IsVisible() const;
  // Deferred: the widget disappears from searches, input and dumps at once and is freed when
  // no UI callback is running.
  void Destroy();
  bool destroyed() const { return destroyed_; }
  // Shared with the handles to this widget; false once the widget is freed.
  std::shared_ptr<const bool> LifeToken() const;

  // --- layout helpers ---
  // Anchor, pivot and position at one point of the parent: the common fixed-size placement.
  Widget& Place(Vec2 anchor, Vec2 position, Vec2 size);
  // Fill the parent, inset by a margin on every side.
  Widget& Stretch(float margin = 0);

  // Rect in screen pixels, from the current screen size and every ancestor's layout.
  Rect ScreenRect() const;
  // Size in layout units of the canvas (sizeDelta plus what the anchors span).
  Vec2 LayoutSize() const;

  // --- pointer handling (overridden by controls) ---
  virtual bool HandlesPointer() const { return false; }
  // Keeps a drag instead of handing it to an enclosing scroll view.
  virtual bool WantsDrag() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  // `cancelled`: the press ended without a release on purpose (hidden, scroll took it over).
  virtual void OnPointerUp(const PointerEvent&, bool cancelled) {}
  virtual bool ClipsChildren() const { return false; }
  virtual void Tick(float unscaledDt) {}
  // Kind-specific fields of the dump.
  virtual void DumpFields(nlohmann::json& out) const {}

  // Layout of this widget in its own space given its parent's content rect and transform.
  void LayoutIn(const Rect& parentContent, const Xform& parentXf, Rect& rect, Xform& xf) const;
  // Rect that the children lay out in (scroll views shift it).
  virtual Rect ContentRect(const Rect& own) const { return own; }
  // Rect and transform of this widget, walking up from the canvas.
  void ComputeLayout(Rect& rect, Xform& xf) const;

 protected:
  void Adopt(std::unique_ptr<Widget> child);
  bool activeSelf_ = true;

 private:
  friend class eng::UiSystem;
  Widget* parent_ = nullptr;
  std::vector<std::unique_ptr<Widget>> children_;
  bool destroyed_ = false;
  mutable std::shared_ptr<bool> alive_;  // made for the first handle
};

// A widget kept beyond the call that found it (a panel's fields): reads as null once the widget
// is destroyed or freed with its canvas, so a panel that outlives its widgets cannot reach freed
// memory. Converts to the plain pointer for the calls that take one.
template <class T>
class WidgetHandle {
 public:
  WidgetHandle() = default;
  WidgetHandle(T* widget) { Reset(widget); }  // NOLINT: implicit like a pointer
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WidgetHandle(const WidgetHandle<U>& other) {  // NOLINT: a handle to a derived kind
    Reset(other.get());
  }
  void Reset(T* widget = nullptr) {
    ptr_ = widget;
    alive_ = widget ? widget->LifeToken() : nullptr;
  }
  T* get() const { return alive_ && *alive_ && !ptr_->destroyed() ? ptr_ : nullptr; }
  operator T*() const { return get(); }  // NOLINT
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

// Root of a UI tree, laid out at a reference resolution and scaled to the screen.
class Canvas : public Widget {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  Vec2 referenceResolution{1080, 1920};
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  // 0 matches the width, 1 the height, in between blends the two (logarithmically).
  float matchWidthOrHeight = 0;
  // Instead of the match: the whole reference fits the screen (the smaller of the two ratios),
  // so a layout made for a portrait phone keeps its proportions on a tablet or a desktop.
  bool shrinkToFit = false;
  float scaleFactor = 1;  // ConstantPixelSize only
  int sortOrder = 0;      // higher draws on top and gets the pointer first

  const char* Kind() const override { return "Canvas"; }
  float ScaleFor(Vec2 screen) const;
  // Screen pixels per reference unit for the current screen.
  float CurrentScale() const;
  void RootLayout(Rect& rect, Xform& xf) const;
  void DumpFields(nlohmann::json& out) const override;

 private:
  friend class eng::UiSystem;
  friend class Widget;
  UiSystem* system_ = nullptr;
  World* ownerWorld_ = nullptr;  // set with an owner
  ObjectId owner_{};
  int serial_ = 0;
};

}  // namespace eng::ui
