#pragma once
#include <string>

#include "engine/ui/UiEvent.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
const char* TextAnchorName(TextAnchor a);

class Text : public Widget {
 public:
  std::string text;
  float fontSize = 40;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;

  const char* Kind() const override { return "Text"; }
  void DumpFields(nlohmann::json& out) const override;
};

class Image : public Widget {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };
  Image() { raycastTarget = true; }
  std::string sprite;     // name of the picture; the renderer maps it to art
  Color color = Color::White();
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;   // 0..1 of the fill, when fillMethod is not None

  const char* Kind() const override { return "Image"; }
  void DumpFields(nlohmann::json& out) const override;
};

// A control that is pressed and released: the base of buttons, toggles and input fields. The
// press is shown while the pointer stays inside; a release inside is a click.
class Selectable : public Image {
 public:
  UiEvent<> onDown;  // the press started (hold buttons start their action here)
  UiEvent<> onUp;    // the press ended, inside or not, or was cancelled

  bool pressed() const { return pressed_; }
  // What a click does (used by the pointer and by automation).
  virtual void Click() = 0;
  // A press and its release without a pointer (automation of hold buttons).
  void Press();
  void Release(bool click);

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool cancelled) override;
  void DumpFields(nlohmann::json& out) const override;

 protected:
  bool pressed_ = false;  // held down (by pointer or automation)
  bool inside_ = false;   // the holding pointer is over the control
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  const char* Kind() const override { return "Button"; }
  // Fires onClick whatever the state; the UI system checks visibility before it calls this.
  void Click() override { onClick.Invoke(); }
};

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  Widget* graphic = nullptr;  // shown exactly while on (a check mark)

  const char* Kind() const override { return "Toggle"; }
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void Click() override { SetIsOn(!isOn_); }
  void DumpFields(nlohmann::json& out) const override;

 private:
  bool isOn_ = false;
};

class Slider : public Widget {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Slider() { raycastTarget = true; }
  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;
  Widget* fillRect = nullptr;    // stretched from the start to the value
  Widget* handleRect = nullptr;  // placed at the value
  UiEvent<float> onValueChanged;

  const char* Kind() const override { return "Slider"; }
  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float normalizedValue() const;
  // Clamped to the range (and rounded with wholeNumbers); fires onValueChanged when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t) { SetValue(LerpF(min_, max_, Clamp01(t))); }
  // Swapped when given backwards; the value is clamped into the new range.
  void SetRange(float minValue, float maxValue);
  // Moves the fill and handle widgets to the value.
  void UpdateVisuals();

  bool HandlesPointer() const override { return true; }
  bool WantsDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e); }
  void OnDrag(const PointerEvent& e) override { SetFromPointer(e); }
  void DumpFields(nlohmann::json& out) const override;

 private:
  float Constrain(float v) const;
  void SetFromPointer(const PointerEvent& e);
  float value_ = 0, min_ = 0, max_ = 1;
};

// Children are laid out in a content area shifted by scrollOffset and are clipped to the view;
// a drag anywhere inside (also one that starts on a child button) scrolls it.
class ScrollView : public Image {
 public:
  bool horizontal = false;
  bool vertical = true;
  Vec2 contentSize;    // layout units; an axis not larger than the view does not scroll
  Vec2 scrollOffset;   // layout units the content has moved up/left
  UiEvent<Vec2> onValueChanged;

  const char* Kind() const override { return "ScrollView"; }
  Vec2 MaxOffset() const;
  // Clamped to 0..MaxOffset on the enabled axes; fires onValueChanged when it changed.
  void SetScrollOffset(Vec2 offset);
  // 0..1 on each axis (0 = top/left).
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 t);

  bool HandlesPointer() const override { return true; }
  bool WantsDrag() const override { return true; }
  bool ClipsChildren() const override { return true; }
  Rect ContentRect(const Rect& own) const override {
    return {own.x - scrollOffset.x, own.y - scrollOffset.y, own.w, own.h};
  }
  void OnPointerDown(const PointerEvent& e) override { dragStart_ = scrollOffset; }
  void OnDrag(const PointerEvent& e) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  Vec2 dragStart_;
};

// Text entry. There is no on-screen keyboard in the headless build: shells and automation set
// the text and end the edit.
class InputField : public Selectable {
 public:
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit (counted in UTF-8 characters)
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const char* Kind() const override { return "InputField"; }
  const std::string& text() const { return text_; }
  // Cut to characterLimit; fires onValueChanged when it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  bool isFocused() const { return focused_; }
  void Focus();
  // Fires onEndEdit with the text and drops the focus.
  void EndEdit();
  void Click() override { Focus(); }
  void DumpFields(nlohmann::json& out) const override;

 private:
  friend class eng::UiSystem;
  std::string text_;
  bool focused_ = false;
};

// On-screen stick. A press that starts inside drives the handle; the value is the handle's
// offset over the radius, -1..1 on each axis with y up (push up = +1), length at most 1.
class Joystick : public Widget {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };
  Joystick() { raycastTarget = true; }
  float deadZone = 0;          // values shorter than this read as zero
  float radius = 0;            // layout units the handle travels; 0: half the smaller side
  AxisOptions axisOptions = AxisOptions::Both;
  bool floating = false;       // the stick centres where the press starts
  bool bindToInput = false;    // drives Input::joystick() and reads it back when not held
  Widget* background = nullptr;  // moved to the press point when floating
  Widget* handle = nullptr;      // moved with the stick

  const char* Kind() const override { return "Joystick"; }
  Vec2 Value() const;
  float Horizontal() const { return Value().x; }
  float Vertical() const { return Value().y; }
  bool dragging() const { return dragging_; }
  // Lets go and centres the stick (a hidden stick must not keep steering).
  void Recenter();
  float RadiusUnits() const;

  bool HandlesPointer() const override { return true; }
  bool WantsDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool cancelled) override { Recenter(); }
  void Tick(float unscaledDt) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void Drive(Vec2 position, Vec2 pixelsPerUnit);
  void Write() const;
  Vec2 value_;
  Vec2 origin_;          // screen pixels
  Vec2 backgroundHome_;
  bool dragging_ = false;
};

// A second view of the 3D scene inside the HUD: the renderer draws one model (an outfit's, the
// pet's, a gift's) described as the scene describes its objects, in this widget's rect, turning
// slowly. An empty `model` draws nothing.
class ModelView : public Widget {
 public:
  std::string model;  // the object's name, as the scene would name it
  std::string look;   // the look kind's name, as the scene sends it
  std::string shape = "capsule";
  uint32_t color = 0xffffff;
  float size[3] = {1, 1, 1};
  std::string style;

  void Show(std::string name, std::string lookKind, std::string shapeName, uint32_t rgb, float x, float y, float z,
            std::string styleHint = "") {
    model = std::move(name);
    look = std::move(lookKind);
    shape = std::move(shapeName);
    color = rgb;
    size[0] = x, size[1] = y, size[2] = z;
    style = std::move(styleHint);
  }
  const char* Kind() const override { return "ModelView"; }
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace eng::ui
