/*
 * Lays out one confirm popup and points the PanelConfirm's fields at its widgets. Title and
 * content start empty and the buttons get no click action, so the panel's user has to supply both.
 */
#include "game/ui/panels/PopupLayout.h"

#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/ui/FrameShow.h"

namespace {
const eng::Vec2 kCenter{0.5f, 0.5f};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f1b);
}  // namespace

void BuildPopup(eng::ui::Widget& canvas, const std::string& name, PanelConfirm& panel) {
  eng::ui::Widget* root = eng::ui::AddBackdrop(canvas, name, 0.45f);
  panel.root = root;
  auto* card = eng::ui::AddImage(*root, "card", kCenter, {0, 0}, {900, 680}, "panel_card");
  card->color = eng::ui::Color::Hex(0xfff4e0);
  auto* title = eng::ui::AddText(*root, "title", kCenter, {0, -230}, {640, 100}, "", 60);
  title->color = kInk;
  panel.title = title;
  auto* content = eng::ui::AddText(*root, "content", kCenter, {0, -40}, {760, 220}, "", 44);
  content->color = kInk;
  panel.content = content;
  // Yes and close are activated with the card; no is left as AddButton made it, so a one-button
  // popup needs nothing more.
  panel.btnYes = eng::ui::AddButton(*root, "btnYes", kCenter, {-190, 210}, {330, 140}, "OK", nullptr);
  panel.btnYes->SetActive(true);
  panel.btnNo = eng::ui::AddButton(*root, "btnNo", kCenter, {190, 210}, {330, 140}, "Later", nullptr);
  // The labels are looked up by name inside the finished buttons so that their captions can be
  // replaced.
  panel.yesLabel = panel.btnYes->Find("label");
  panel.noLabel = panel.btnNo->Find("label");
  panel.btnClose = eng::ui::AddButton(*root, "closeButton", kCenter, {390, -280}, {100, 100}, "X", nullptr);
  panel.btnClose->SetActive(true);
}
