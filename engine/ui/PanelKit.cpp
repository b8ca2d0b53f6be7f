/*
 * Builds common panel widgets in code and changes them through plain Widget pointers. The Add
 * functions create a child under the given parent, fill in its fields and return a plain pointer
 * for further changes. The Set functions accept null, and those for text, sprite and tint also
 * ignore a widget of another type, so callers need not check what a layout gave them.
 */
#include "engine/ui/PanelKit.h"

namespace eng::ui {

Text* AddText(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text,
              float fontSize) {
  auto* t = AddPlaced<Text>(parent, name, anchor, pos, size);
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

Image* AddImage(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& sprite) {
  auto* i = AddPlaced<Image>(parent, name, anchor, pos, size);
  i->sprite = sprite;
  return i;
}

Button* AddButton(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& caption,
                  std::function<void()> onClick, float fontSize) {
  auto* b = AddPlaced<Button>(parent, name, anchor, pos, size);
  // The name doubles as the sprite; AddShownButton overwrites it with its own.
  b->sprite = name;
  AddText(*b, "label", {0.5f, 0.5f}, {0, 0}, size, caption, fontSize);
  if (onClick) b->onClick.AddListener(std::move(onClick));
  // Starts hidden, so the caller must show the button when it applies.
  b->SetActive(false);
  return b;
}

Button* AddShownButton(Widget& parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 pos, Vec2 size,
                       const std::string& caption, std::function<void()> onClick, float fontSize) {
  auto* b = AddButton(parent, name, anchor, pos, size, caption, std::move(onClick), fontSize);
  b->sprite = sprite;
  b->SetActive(true);
  return b;
}

Image* AddBackdrop(Widget& parent, const std::string& name, float dim) {
  auto* p = parent.CreateChild<Image>(name);
  p->Stretch();
  // Black with dim as its alpha: 0 leaves the view clear and 1 covers it fully.
  p->color = Color(0, 0, 0, dim);
  p->SetActive(false);
  return p;
}

void SetText(Widget* w, const std::string& text) {
  // The cast gives null for a null widget as well as for one that is not a Text.
  if (auto* t = dynamic_cast<Text*>(w)) t->text = text;
}
void SetShown(Widget* w, bool shown) {
  if (w) w->SetActive(shown);
}
// A widget under a hidden parent counts as not shown, even if it is active itself.
bool IsShown(const Widget* w) { return w && w->activeInHierarchy(); }
void SetSprite(Widget* w, const std::string& sprite) {
  if (auto* i = dynamic_cast<Image*>(w)) i->sprite = sprite;
}
void SetTint(Widget* w, uint32_t rgb) {
  if (auto* i = dynamic_cast<Image*>(w)) i->color = Color::Hex(rgb);
}

Slider* AddProgressBar(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto* s = parent.CreateChild<Slider>(name);
  s->Place(anchor, pos, size);
  // The bar only displays a value, so it neither takes input nor blocks what lies behind it.
  s->interactable = false;
  s->raycastTarget = false;
  auto* back = AddImage(*s, "background", {0, 0}, {0, 0}, {0, 0}, "bar_back");
  back->anchorMin = {0, 0}, back->anchorMax = {1, 1}, back->sizeDelta = {0, 0};
  back->color = Color::Hex(0xd9c7a8);
  auto* fill = AddImage(*s, "fill", {0, 0}, {0, 0}, {0, 0}, "bar_fill");
  // Both horizontal anchors sit at 0, so the fill starts with no width, at full height; the pivot
  // on its left edge keeps that side in place.
  fill->anchorMin = {0, 0}, fill->anchorMax = {0, 1}, fill->sizeDelta = {0, 0};
  fill->pivot = {0, 0.5f};
  fill->color = Color::Hex(0x5bc85b);
  s->fillRect = fill;
  return s;
}

}  // namespace eng::ui
