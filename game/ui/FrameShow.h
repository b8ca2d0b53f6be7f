#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

// A popup panel: shown over everything, hidden by its close button.
class FrameBase {
 public:
  using W = eng::ui::WidgetHandle<eng::ui::Widget>;
  virtual ~FrameBase() = default;
  W root = nullptr;
  W btnClose = nullptr;  // may be absent
  std::function<void()> actionHide;

  // At set-up the close button closes the panel.
  virtual void SetUp();
  virtual void OnButtonClose() { Hide(); }
  virtual void Hide();
  virtual void Show(std::function<void()> actionClose);
  bool IsShown() const;
};

// A confirm or notice popup: a title, a text, yes and (for confirms) no.
class PanelConfirm : public FrameBase {
 public:
  W btnYes = nullptr, btnNo = nullptr, content = nullptr, title = nullptr;
  W yesLabel = nullptr, noLabel = nullptr;
  std::function<void()> actionYes, actionNo;
  // Set while the panel is back in the pool.
  bool recycled = true;

  void SetUp() override;
  void Hide() override;
  void ShowConfirm(const std::string& titleText, const std::string& contentText, std::function<void()> yes,
                   std::function<void()> no);
  void ShowNotice(const std::string& titleText, const std::string& contentText, std::function<void()> ok);
  void OnButtonYes();
  void OnButtonNo();

 private:
  float yesBesideX_ = 0;  // the yes button's place beside no; alone it stands in the middle
};

// Launches the popups over the HUD, on a frame canvas of their own made at first use; each popup
// comes from a pool of its template ("PanelConfirm", "PanelRate", "PanelNotice").
class FrameShow : public eng::Component {
 public:
  static PanelConfirm* ShowConfirm(const std::string& title, const std::string& content, std::function<void()> yesAction,
                                   std::function<void()> noAction);
  static PanelConfirm* ShowNotice(const std::string& title, const std::string& content, std::function<void()> okAction);
  static PanelConfirm* ShowRatePopup(std::function<void()> rateAction, std::function<void()> latterAction);

  eng::ui::WidgetHandle<eng::ui::Canvas> canvas;
  void Awake() override;

 private:
  static FrameShow& Instance();
  void MakeCanvas();
  PanelConfirm& Spawn(const std::string& templateName);
  struct Pooled {
    std::string templateName;
    std::unique_ptr<PanelConfirm> panel;
  };
  std::vector<Pooled> pool_;
};
