#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "engine/ui/PanelComponent.h"
#include "engine/ui/Widget.h"

// The event panel opened from the HUD's event button: the time left, the tickets left today and
// the play button; with no free ticket left, the offer of one more by video (once a day) or by
// gems. Its root is the HUD's event panel slot.
class EventPanelUI : public eng::ui::PanelComponent {
 public:
  W currentEvent = nullptr, info = nullptr, getMoreTickets = nullptr;
  W countDownText = nullptr, ticketText = nullptr, adOffer = nullptr, gemOffer = nullptr, eventTitle = nullptr;
  eng::ui::Color adReadyColor = eng::ui::Color::Hex(0x7be07b), rockReadyColor = eng::ui::Color::Hex(0x7bc8ff);
  eng::DateTime startTime{};
  int eventTimeLength = 7;
  bool canWatchAd = true;
  std::string eventName = "";

  void PlayEvent();
  void GetTicketByAd();
  void GetTicketByGem();
  void ShowInfo();
  void CloseInfo();
  void CloseEventPanel();
  void CloseGetMoreTickets();
  // What opening the panel does (the HUD's button shows the slot; the panel notices).
  void OnOpened();
  bool VideoShowing() const { return videoShowing_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  bool WantsUpdate() const override { return true; }
  bool WantsFixedUpdate() const override { return true; }

 private:
  void ShowGetMoreTickets();
  bool videoShowing_ = false;
  bool started_ = false;
};
