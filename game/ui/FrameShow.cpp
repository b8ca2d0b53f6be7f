/*
 * Shows confirm, notice and rating popups on a canvas of their own. The static Show methods find
 * or create the FrameShow, take a panel from its pool through Spawn, then fill in texts and
 * actions. Answering hides the panel, which marks it recycled for the next Spawn of the same
 * template, and only then runs the chosen action. Pool entries are kept for reuse, so a caller's
 * pointer may later refer to a different popup.
 */
#include "game/ui/FrameShow.h"

#include "engine/core/World.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/ui/ReviewClient.h"
#include "game/ui/panels/PopupLayout.h"

namespace {
eng::ui::Button* AsButton(eng::ui::Widget* w) { return dynamic_cast<eng::ui::Button*>(w); }
}  // namespace

// ---------------------------------------------------------------- FrameBase

void FrameBase::SetUp() {
  if (auto* close = AsButton(btnClose)) {
    // SetUp runs again when a pooled panel is rebuilt, so old listeners are cleared to keep one
    // press from closing twice.
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([this] { OnButtonClose(); });
  }
}

void FrameBase::Hide() {
  // Moved out and cleared before the call, so an action that calls Hide again does not run a
  // second time.
  auto action = std::move(actionHide);
  actionHide = nullptr;
  if (action) action();
  eng::ui::SetShown(root, false);
}

void FrameBase::Show(std::function<void()> actionClose) {
  actionHide = std::move(actionClose);
  eng::ui::SetShown(root, true);
}

bool FrameBase::IsShown() const { return eng::ui::IsShown(root); }

// ---------------------------------------------------------------- PanelConfirm

void PanelConfirm::SetUp() {
  FrameBase::SetUp();
  // Remembers where Yes sits beside No, because ShowNotice moves it to the centre and ShowConfirm
  // has to put it back when the panel is reused.
  if (btnYes) yesBesideX_ = btnYes->anchoredPosition.x;
  if (auto* yes = AsButton(btnYes)) yes->onClick.AddListener([this] { OnButtonYes(); });
  if (auto* no = AsButton(btnNo)) no->onClick.AddListener([this] { OnButtonNo(); });
}

void PanelConfirm::Hide() {
  FrameBase::Hide();
  // Dropping the actions also releases whatever they captured. The panel is marked recycled last,
  // after actionHide has run, so a popup opened from that action cannot be given this panel.
  actionYes = actionNo = nullptr;
  recycled = true;
}

void PanelConfirm::ShowConfirm(const std::string& titleText, const std::string& contentText, std::function<void()> yes,
                               std::function<void()> no) {
  eng::ui::SetText(title, titleText);
  eng::ui::SetText(content, contentText);
  actionYes = std::move(yes);
  actionNo = std::move(no);
  eng::ui::SetShown(btnNo, true);
  eng::ui::SetText(yesLabel, "Yes");
  eng::ui::SetText(noLabel, "No");
  if (btnYes) btnYes->anchoredPosition.x = yesBesideX_;
  Show(nullptr);
}

void PanelConfirm::ShowNotice(const std::string& titleText, const std::string& contentText, std::function<void()> ok) {
  ShowConfirm(titleText, contentText, std::move(ok), nullptr);
  // These changes must follow ShowConfirm, which shows the No button, writes the "Yes" label and
  // restores the side position.
  eng::ui::SetShown(btnNo, false);
  eng::ui::SetText(yesLabel, "OK");
  if (btnYes) btnYes->anchoredPosition.x = 0;
}

void PanelConfirm::OnButtonYes() {
  // Taken first: the action may open another popup from the same pool.
  auto action = std::move(actionYes);
  // Hide clears both actions, hence the move above. It also has to come before the call: the
  // action may be handed this very panel for its next popup, and hiding afterwards would close
  // that one.
  Hide();
  if (action) action();
}

void PanelConfirm::OnButtonNo() {
  auto action = std::move(actionNo);
  Hide();
  if (action) action();
}

// ---------------------------------------------------------------- FrameShow

void FrameShow::Awake() {
  gameObject().world().services().Provide<FrameShow>(*this);
  MakeCanvas();
}

void FrameShow::MakeCanvas() {
  canvas = gameObject().world().ui().CreateCanvas("CanvasFrame", &gameObject());
  canvas->scaleMode = eng::ui::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0;
  canvas->shrinkToFit = true;
  canvas->sortOrder = 100;  // above the HUD
  canvas->localScale = {1, 1};
}

// Creates the object in the current world on first use, so callers need no set-up of their own.
FrameShow& FrameShow::Instance() {
  if (FrameShow* f = eng::FindService<FrameShow>()) return *f;
  return *eng::World::Current().CreateObject("CanvasFrame")->AddComponent<FrameShow>();
}

PanelConfirm& FrameShow::Spawn(const std::string& templateName) {
  if (!canvas) MakeCanvas();
  // Built hidden and stretched over the whole frame canvas, then filled in and shown.
  auto build = [this](PanelConfirm& panel, const std::string& name) {
    BuildPopup(*canvas, name, panel);
    panel.SetUp();
    panel.recycled = false;
  };
  for (size_t i = 0; i < pool_.size(); ++i) {
    Pooled& p = pool_[i];
    // Panels are reused only within their template, since each template is built with its own
    // widgets.
    if (p.templateName != templateName || !p.panel->recycled) continue;
    // A pooled popup whose widgets went with their canvas is built again on the new one, so a
    // pointer to it that someone still holds stays good.
    if (!p.panel->root) build(*p.panel, templateName + std::to_string(i));
    else if (p.panel->IsShown()) continue;
    p.panel->recycled = false;
    return *p.panel;
  }
  // The panel is held by unique_ptr, so its address survives growth of the vector; the button
  // listeners capture it and callers keep it. The number in the name is the position in the shared
  // pool: a first confirm is "PanelConfirm0" and a notice after it "PanelNotice1".
  pool_.push_back({templateName, std::make_unique<PanelConfirm>()});
  build(*pool_.back().panel, templateName + std::to_string(pool_.size() - 1));
  return *pool_.back().panel;
}

PanelConfirm* FrameShow::ShowConfirm(const std::string& title, const std::string& content, std::function<void()> yesAction,
                                     std::function<void()> noAction) {
  PanelConfirm& p = Instance().Spawn("PanelConfirm");
  p.ShowConfirm(title, content, std::move(yesAction), std::move(noAction));
  return &p;
}

PanelConfirm* FrameShow::ShowNotice(const std::string& title, const std::string& content, std::function<void()> okAction) {
  PanelConfirm& p = Instance().Spawn("PanelNotice");
  p.ShowNotice(title, content, std::move(okAction));
  return &p;
}

PanelConfirm* FrameShow::ShowRatePopup(std::function<void()> rateAction, std::function<void()> latterAction) {
  FrameShow& frame = Instance();
  PanelConfirm& p = frame.Spawn("PanelRate");
  // The action outlives this call, so it captures the world's address instead of the local frame
  // reference.
  eng::World* world = &frame.gameObject().world();
  p.ShowConfirm("Rate us!", "You rating helps us provide updates to the game!",
                [world, rate = std::move(rateAction)] {
                  ReviewClient{}.ShowRate(*world, true);
                  if (rate) rate();
                },
                std::move(latterAction));
  // Written after ShowConfirm, which would otherwise overwrite them with "Yes" and "No".
  eng::ui::SetText(p.yesLabel, "Rate");
  eng::ui::SetText(p.noLabel, "Later");
  return &p;
}
