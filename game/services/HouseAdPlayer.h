#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Widget.h"
#include "game/core/Singleton.h"
#include "game/services/Vast.h"

namespace eng::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace eng::ui

// Plays the ads of the ad server as the game's own screens: a full-screen card for rewarded and
// app-open ads (the creative, a countdown and a close button that becomes usable only at the
// ad's skip offset) and a strip at the bottom of the screen for the banner. Both shells draw it
// from the widget tree; it counts game time and calls the ad's tracking addresses as it goes.
class HouseAdPlayer : public SingletonBindAlive<HouseAdPlayer> {
 public:
  enum class Kind { Rewarded, AppOpen };
  struct Callbacks {
    std::function<void()> opened;
    std::function<void()> earned;               // watched to the end (rewarded ads only)
    std::function<void(bool completed)> closed;  // the card went away; completed: after the end
    std::function<void(const std::string& why)> failed;  // it could not be shown at all
  };
  // The end card of a watched ad closes itself after this long if the player does not.
  static constexpr double kEndCardSeconds = 5;
  static constexpr double kBannerRetrySeconds = 30;

  // Fetches the ad's media and shows it. False (nothing called) while another full-screen ad plays.
  bool Play(VastAd ad, Kind kind, Callbacks callbacks);
  bool showing() const { return phase_ != Phase::Idle; }
  // What the close button does; nothing while it is not usable yet.
  void Close();
  bool closable() const;

  // Shows the banner's media at the bottom of the screen; `done(false, why)` when its media
  // cannot be fetched.
  void ShowBanner(VastAd ad, std::function<void(bool shown, const std::string& why)> done);
  void HideBanner();
  bool bannerShowing() const { return bannerShown_; }

  nlohmann::json ToJson() const;

  eng::ui::WidgetHandle<eng::ui::Canvas> canvas;
  eng::ui::WidgetHandle<eng::ui::Image> card;
  eng::ui::WidgetHandle<eng::ui::Image> creative;
  eng::ui::WidgetHandle<eng::ui::Text> countdownText;
  eng::ui::WidgetHandle<eng::ui::Button> closeButton;
  eng::ui::WidgetHandle<eng::ui::Image> banner;
  eng::ui::WidgetHandle<eng::ui::Image> bannerCreative;

  void Update() override;

 protected:
  void OnSingletonCreated() override;

 private:
  enum class Phase { Idle, Fetching, Playing, Ended };
  void Track(const std::vector<std::string>& urls);
  void Finish(bool completed);
  void ShowCard(bool shown);
  void Refresh();

  Phase phase_ = Phase::Idle;
  Kind kind_ = Kind::Rewarded;
  VastAd ad_;
  Callbacks callbacks_;
  double elapsed_ = 0, endedFor_ = 0;
  int quartile_ = 0;
  int serial_ = 0;  // tells a media answer of an earlier ad from the current one
  bool bannerShown_ = false;
  int bannerSerial_ = 0;
  VastAd bannerAd_;
};
