/*
 * Keeps one outfit's icon, lock and highlight in step with the stored "currentOutfit" preference.
 * Buttons do not know each other: a choice is posted as an event, and the others drop their
 * highlight on hearing it.
 */
#include "game/retention/OutfitButton.h"

#include <any>

#include "engine/platform/Preferences.h"
#include "engine/ui/PanelKit.h"
#include "game/core/ContentCatalogues.h"
#include "game/core/EventDispatcher.h"
#include "game/ui/FadeAwayText.h"

const game::OutfitInfo* OutfitButton::Info(int outfitId) {
  for (auto& o : game::OutfitData::Instance().outfitInfos)
    if (o.oId == outfitId) return &o;
  return nullptr;
}

bool OutfitButton::IsOwned(int outfitId) {
  const game::OutfitInfo* o = Info(outfitId);
  return outfitId == 0 || (o && o->isBought);
}

void OutfitButton::Start() {
  Events::RegisterListener(EventID::OnPlayerChooseOutfit, this, [this](const std::any& p) {
    // The payload must be exactly an int; anything else gives null and is ignored.
    if (auto* id = std::any_cast<int>(&p)) OnPlayerChooseOutfit(*id);
  });
  if (const game::OutfitInfo* o = Info(outfitID)) eng::ui::SetSprite(icon, o->shopSprite);
  OnShown();
}

void OutfitButton::OnDestroy() { Events::RemoveListener(EventID::OnPlayerChooseOutfit, this); }

void OutfitButton::OnShown() {
  eng::ui::SetShown(lockImage, !IsOwned(outfitID));
  eng::ui::SetShown(highlight, outfitID == eng::Preferences::GetInt("currentOutfit", 0));
}

// With outfit 2 worn, choosing locked outfit 5 highlights 5 but leaves the preference at 2, so the
// next OnShown moves the mark back.
void OutfitButton::ChooseOutfit() {
  eng::ui::SetShown(highlight, true);
  if (IsOwned(outfitID)) eng::Preferences::SetInt("currentOutfit", outfitID);
  else if (tryOnNotice) tryOnNotice->Play();
  Events::PostEvent(EventID::OnPlayerChooseOutfit, outfitID);
}

void OutfitButton::OnPlayerChooseOutfit(int id) {
  if (id != outfitID) eng::ui::SetShown(highlight, false);
}
