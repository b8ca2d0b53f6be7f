#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vec.h"
#include "engine/ui/Widget.h"
#include "engine/ui/Widgets.h"

namespace eng {
class Input;
class GameObject;
struct DumpHasher;

// The screen-space UI: canvases of widgets, kept apart from the 3D objects. Each frame the
// world hands it the input right after the input phase, so game scripts see `IsPointerOverUI`
// and the controls' callbacks before their own Update.
class UiSystem {
 public:
  UiSystem();
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void ProcessInput(Input& input);
  void Update(float unscaledDt);

  // A canvas lives until destroyed; with an owner it goes when that object does (scene loads).
  ui::Canvas* CreateCanvas(std::string name, GameObject* owner = nullptr);
  ui::Canvas* FindCanvas(std::string_view name) const;
  const std::vector<std::unique_ptr<ui::Canvas>>& canvases() const { return canvases_; }
  // "PlayCanvas/playButtons/shotButton": a canvas name, then child names. Finds hidden widgets
  // too (so panels can be shown), never destroyed ones.
  ui::Widget* Find(std::string_view path) const;
  template <class T>
  T* FindAs(std::string_view path) const {
    return dynamic_cast<T*>(Find(path));
  }

  // --- pointer ---
  // Top-most widget that catches the pointer at a screen point (canvas sort order, then tree
  // order: later siblings and children are on top).
  ui::Widget* Raycast(Vec2 screen) const;
  // This frame's primary pointer is on a widget or belongs to a press that began on one; game
  // code ignores taps while it is set.
  bool IsPointerOverUI() const { return pointerOverUI_; }
  // The control the primary pointer holds (each finger holds its own control).
  ui::Widget* pressedWidget() const;
  ui::Widget* pressedWidget(int touchId) const;
  ui::InputField* focusedInput() const { return focused_; }
  float dragThreshold = 10;  // screen pixels before a press on a button turns into a scroll

  // --- automation (refused with a reason when the widget is missing, hidden or disabled) ---
  bool Click(std::string_view path, std::string& error);
  bool Press(std::string_view path, std::string& error);
  // Ends a press; a release of a still usable control clicks it, as a finger lifted on it does.
  bool Release(std::string_view path, std::string& error);
  bool InputText(std::string_view path, const std::string& text, std::string& error);
  // The widget at the path if a player could use it now; else null and the reason.
  ui::Widget* FindUsable(std::string_view path, std::string& error) const;

  // --- reading ---
  struct DumpOptions {
    bool includeInactive = false;
    std::string root;  // a widget path; empty for every canvas
  };
  nlohmann::json Dump() const { return Dump(DumpOptions{}); }
  nlohmann::json Dump(const DumpOptions& options) const;
  // Changes whenever Dump(options) would answer differently (screen, layout, texts, states), at a
  // fraction of its cost: a shell redraws its HUD only when this moves.
  uint64_t DumpHash() const { return DumpHash(DumpOptions{}); }
  uint64_t DumpHash(const DumpOptions& options) const;

  Vec2 ScreenSize() const;
  static Vec2 DefaultScreen() { return {1080, 1920}; }
  // Which input the screen size and bound joysticks use (set by the first ProcessInput).
  void BindInput(Input& input) { input_ = &input; }
  Input* input() const;

 private:
  friend class ui::Widget;
  friend class ui::InputField;
  void Sweep();
  // One finger's hold: the control it pressed (if any) and where it went down.
  struct Hold {
    int id = 0;
    ui::Widget* capture = nullptr;
    Vec2 pressPosition;
    bool onUi = false;
  };
  Hold& HoldFor(int id);
  const Hold* FindHold(int id) const;
  bool Captured(const ui::Widget* w) const;
  void ReleaseCapture(Hold& p, Vec2 position, bool cancelled);
  void HandlePress(Hold& p, Vec2 position);
  void HandleDrag(Hold& p, Vec2 position);
  ui::PointerEvent EventFor(const ui::Widget& w, Vec2 position, Vec2 pressPosition) const;
  bool Usable(const ui::Widget& w) const;
  std::vector<ui::Canvas*> CanvasesTopFirst() const;
  ui::Widget* RaycastNode(ui::Widget& w, const ui::Rect& rect, const ui::Xform& xf, Vec2 p, const ui::Rect& clip,
                          float alpha) const;
  void DumpNode(const ui::Widget& w, const ui::Rect& rect, const ui::Xform& xf, float alpha, bool includeInactive,
                nlohmann::json& out) const;
  void HashNode(const ui::Widget& w, bool includeInactive, DumpHasher& h) const;
  void TickNode(ui::Widget& w, float dt);
  bool CanvasAlive(const ui::Canvas& c) const;
  void SetFocus(ui::InputField* field);

  std::vector<std::unique_ptr<ui::Canvas>> canvases_;
  Input* input_ = nullptr;
  std::vector<Hold> holds_;  // one per finger listed by the input
  int primaryId_ = -1;
  ui::InputField* focused_ = nullptr;
  bool pointerOverUI_ = false;
  bool destroyPending_ = false;
  int dispatchDepth_ = 0;
  int nextSerial_ = 0;
};

}  // namespace eng
