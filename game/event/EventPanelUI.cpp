/*
 * Runs the event panel from its opening to the start of a fight. Update notices the panel turning
 * open and calls OnOpened, which resets the pop-ups and refreshes the texts, while FixedUpdate
 * keeps the countdown current. PlayEvent uses a free ticket or shows the offer, whose two buttons
 * lead to EventTickets. The video path finishes in a callback, with videoShowing_ blocking a
 * second request until then.
 */
#include "game/event/EventPanelUI.h"

#include "engine/core/World.h"
#include "engine/format/DateTimeText.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "game/event/EventTickets.h"
#include "game/seams/AdService.h"
#include "game/seams/RemoteConfig.h"
#include "game/seams/TrackingEvent.h"
#include "game/seams/NavigationPanels.h"

using eng::ui::SetShown;

namespace {
void Tint(eng::ui::Widget* w, eng::ui::Color c) {
  if (auto* image = dynamic_cast<eng::ui::Image*>(w)) image->color = c;
}
// A popup that grows in from nothing with a small overshoot.
void PopIn(eng::ui::Widget* w, float seconds) {
  if (!w) return;
  // An earlier tween still running would go on writing the scale that is reset next.
  eng::DOKill(w);
  w->localScale = {0, 0};
  SetShown(w, true);
  eng::DOScale(*w, {1, 1}, seconds).SetEase(eng::EaseType::OutBack);
}
}  // namespace

void EventPanelUI::Start() {
  auto& remote = eng::Service<RemoteConfig>();
  startTime = remote.StartTime();
  eventTimeLength = remote.EventTimeLength();
  eventName = EventTickets::EventName();
  SetShown(eventTitle, true);
  eng::ui::SetText(eventTitle, remote.IsNoel() ? "Snowball Fight" : "Slime Invasion");
  started_ = true;
}

void EventPanelUI::Update() {
  if (TurnedOpen()) OnOpened();
  // Also covers a panel hidden by something other than CloseEventPanel, which resets the scale
  // itself.
  if (!IsOpen() && currentEvent && currentEvent->localScale.x != 0) currentEvent->localScale = {0, 0};
}

void EventPanelUI::OnOpened() {
  // The panel can open before its own Start has run; a later Start only repeats the same reads and
  // title.
  if (!started_) Start();
  if (currentEvent) {
    eng::DOKill(currentEvent.get());
    currentEvent->localScale = {0, 0};
    eng::DOScale(*currentEvent, {1, 1}, 0.7f).SetEase(eng::EaseType::OutBack);
  }
  if (GameManager* gm = GameManager::Instance()) eng::ui::SetText(ticketText, std::to_string(gm->currentTicketInDay));
  // ShowInfo grows from whatever scale it finds, so the zero start has to be set here.
  if (info) info->localScale = {0, 0};
  SetShown(info, false);
  CloseGetMoreTickets();
  // Called directly so the countdown is right at once instead of after the next fixed step.
  FixedUpdate();
}

void EventPanelUI::FixedUpdate() {
  if (!IsOpen()) return;
  // Start plus length minus now: an event of 7 days that began 2 days ago leaves 5 days, 432000
  // seconds.
  double left = startTime.AddDays(eventTimeLength).SecondsSince(gameObject().world().clock().Now());
  eng::ui::SetText(countDownText, eng::fmt::CountdownDHMS(left));
}

void EventPanelUI::PlayEvent() {
  if (EventTickets::PlayWithFreeTicket(gameObject().world())) return;
  ShowGetMoreTickets();
}

void EventPanelUI::ShowGetMoreTickets() {
  PopIn(getMoreTickets, 1);
  auto& world = gameObject().world();
  // Kept for GetTicketByAd, which relies on this answer and does not ask again when the button is
  // pressed.
  canWatchAd = EventTickets::CanWatchAd(world);
  Tint(adOffer, canWatchAd ? adReadyColor : eng::ui::Color::White());
  GameManager* gm = GameManager::Instance();
  // The tint is only a hint; PlayWithGemTicket checks the rock again before taking it.
  Tint(gemOffer, gm && gm->playerRock >= EventTickets::kGemTicketPrice ? rockReadyColor : eng::ui::Color::White());
  if (canWatchAd) TrackingEvent::LogEventAdRewardOffer(EventTickets::kAdPlacement);
}

void EventPanelUI::CloseGetMoreTickets() {
  if (getMoreTickets) getMoreTickets->localScale = {0, 0};
  SetShown(getMoreTickets, false);
}

void EventPanelUI::GetTicketByAd() {
  if (!canWatchAd || videoShowing_) return;
  // Set before the request, so that a callback running inside ShowRewarded still leaves the flag
  // cleared.
  videoShowing_ = true;
  // The panel may be gone when the video ends, so the callback holds a handle and takes the world
  // separately instead of reaching it through the panel.
  eng::Handle<EventPanelUI> self(this);
  eng::World* world = &gameObject().world();
  eng::Service<AdService>().ShowRewarded(EventTickets::kAdPlacement, [self, world](AdResult result) {
    if (EventPanelUI* panel = self.get()) panel->videoShowing_ = false;
    if (!self) return;
    if (result == AdResult::Rewarded) {
      // The grant loads another scene: it runs at the frame's delivery step, outside the ad's call.
      world->mainThread().Post([self, world] {
        // Checked again because the panel can also disappear between the post and its delivery.
        if (self) EventTickets::GrantAdTicket(*world);
      });
    } else if (result != AdResult::Closed) {
      // A closed video passes silently; every other result without a reward gets this notice.
      eng::Service<NavigationPanels>().NoVideo();
    }
  });
}

void EventPanelUI::GetTicketByGem() { EventTickets::PlayWithGemTicket(gameObject().world()); }

void EventPanelUI::ShowInfo() {
  if (!info) return;
  eng::DOKill(info.get());
  SetShown(info, true);
  eng::DOScale(*info, {1, 1}, 0.5f);
}

void EventPanelUI::CloseInfo() {
  if (!info) return;
  eng::DOKill(info.get());
  // The completion callback captures this handle and not the panel, and hides the widget only once
  // it has shrunk.
  eng::ui::WidgetHandle<eng::ui::Widget> shut = info;
  eng::DOScale(*info, {0, 0}, 0.5f).OnComplete([shut] { SetShown(shut, false); });
}

void EventPanelUI::CloseEventPanel() {
  SetOpen(false);
  if (currentEvent) currentEvent->localScale = {0, 0};
}
