#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/Widgets.h"

// The shared builders and setters of panels: every panel layout makes its texts, pictures,
// buttons and dimmed backdrops with these, so panels look and behave alike. A panel's behaviour
// stays with its Part; its layout lives in game/ui/panels/.
namespace eng::ui {

// A widget of any kind under `parent`, placed at one point of it (anchor, position, size): what
// every builder below starts from, and what layouts use for the kinds without a builder.
template <class T = Widget>
T* AddPlaced(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto* w = parent.CreateChild<T>(name);
  w->Place(anchor, pos, size);
  return w;
}

Text* AddText(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text,
              float fontSize);
Image* AddImage(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& sprite);
// A button drawn with its own name as sprite and `caption` centred on it; hidden until shown.
Button* AddButton(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& caption,
                  std::function<void()> onClick, float fontSize = 36);
// The same, drawn with `sprite` and shown at once.
Button* AddShownButton(Widget& parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 pos, Vec2 size,
                       const std::string& caption, std::function<void()> onClick, float fontSize = 36);
// A bar that only shows progress (0 to 1 of its range): the player cannot drag it.
Slider* AddProgressBar(Widget& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size);
// A full-screen dimmed backdrop that holds a panel; hidden until shown.
Image* AddBackdrop(Widget& parent, const std::string& name, float dim = 0.35f);

// Setters that accept a widget of another kind or none, so bindings never need to check.
void SetText(Widget* w, const std::string& text);
void SetShown(Widget* w, bool shown);
bool IsShown(const Widget* w);
void SetSprite(Widget* w, const std::string& sprite);
void SetTint(Widget* w, uint32_t rgb);

}  // namespace eng::ui
