#pragma once
#include <array>
#include <string>

#include "engine/core/Sequence.h"
#include "engine/ui/PanelComponent.h"
#include "engine/ui/Widget.h"

// The results panel: the three eggs of a won fight pop in; play again (by the ticket rules of
// the event panel) or go back to the event island.
class CompletedFightUI : public eng::ui::PanelComponent {
 public:
  std::array<W, 3> eggImages{};
  W getMoreTickets = nullptr, noVideo = nullptr, adOffer = nullptr, gemOffer = nullptr, loading = nullptr;
  eng::ui::Color adReadyColor = eng::ui::Color::Hex(0x7be07b), rockReadyColor = eng::ui::Color::Hex(0x7bc8ff);
  std::string eventName;
  bool canWatchAd = true;

  void PlayAgain();
  void GetTicketByAd();
  void GetTicketByGem();
  void CloseGetMoreTicketsPanel();
  void GoToFarm();
  void HideNoVideo();
  // What showing the panel does (the controller shows it; the panel notices).
  void OnShown();
  bool VideoShowing() const { return videoShowing_; }

  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  eng::Sequence PopEggs();
  eng::Sequence BackToFarm();
  bool videoShowing_ = false;
  std::array<eng::Vec2, 3> naturalScale_{eng::Vec2{1, 1}, eng::Vec2{1.2f, 1.2f}, eng::Vec2{1, 1}};
};
