#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PanelComponent.h"

// The avatar panel of a first game: tap a portrait, confirm; the HUD's corner shows it after.
class AvatarSelectionUI : public eng::ui::PanelComponent {
 public:
  // One image per avatar; its first child is the selection mark.
  std::vector<W> avatars;
  W confirmButton = nullptr, avatarTopLeft = nullptr;
  int id = -1;

  // The picture of catalogue entry `avatarId`, or empty when there is none.
  static std::string SpriteOf(int avatarId);

  void SelectAvatar(int avatarId);
  void ConfirmAvatar();
  // The HUD portrait's tap: the panel again, the avatar worn marked.
  void OpenToChange();

  void Start() override;
};

// An image that shows the chosen avatar (the first one until a choice is made).
class LoadAvatar : public eng::Component {
 public:
  eng::ui::WidgetHandle<eng::ui::Widget> image;
  void Start() override;
};
