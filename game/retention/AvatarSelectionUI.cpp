/*
 * Lets the player pick a portrait and shows the stored one. A tap goes to SelectAvatar, which only
 * marks the choice in id; ConfirmAvatar then stores it under "avatarId", the key that LoadAvatar
 * reads at its start.
 */
#include "game/retention/AvatarSelectionUI.h"

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widget.h"
#include "game/core/ContentCatalogues.h"
#include "game/seams/PanelQueue.h"

std::string AvatarSelectionUI::SpriteOf(int avatarId) {
  for (auto& a : game::AvatarData::Instance().avatarInfos)
    if (a.id == avatarId) return a.sprite;
  return {};
}

void AvatarSelectionUI::Start() {
  // A portrait's place in the list is its avatar id.
  for (size_t i = 0; i < avatars.size(); ++i) eng::ui::SetSprite(avatars[i], SpriteOf(int(i)));
}

void AvatarSelectionUI::SelectAvatar(int avatarId) {
  // An id outside the list changes nothing, so the earlier choice stays.
  if (avatarId < 0 || size_t(avatarId) >= avatars.size()) return;
  eng::ui::SetShown(confirmButton, true);
  id = avatarId;
  // The first child is the selection mark, shown on the chosen portrait alone.
  for (size_t i = 0; i < avatars.size(); ++i)
    if (W image = avatars[i]; image && !image->children().empty()) image->children().front()->SetActive(int(i) == id);
}

void AvatarSelectionUI::ConfirmAvatar() {
  // Nothing tapped yet: the button is hidden then, and nothing is stored.
  if (id < 0) return;
  eng::ui::SetSprite(avatarTopLeft, SpriteOf(id));
  eng::Preferences::SetInt("avatarId", id);
  SetOpen(false);
}

void AvatarSelectionUI::OpenToChange() {
  if (!root || IsOpen()) return;
  // Marks the stored portrait before the panel is queued, so confirming without a tap keeps it.
  SelectAvatar(eng::Preferences::GetInt("avatarId", 0));
  eng::Service<PanelQueue>().Open(root.get(), [this] { SetOpen(true); });
}

void LoadAvatar::Start() {
  // A stored id the catalogue no longer holds shows the first portrait.
  std::string sprite = AvatarSelectionUI::SpriteOf(eng::Preferences::GetInt("avatarId", 0));
  eng::ui::SetSprite(image, sprite.empty() ? AvatarSelectionUI::SpriteOf(0) : sprite);
}
