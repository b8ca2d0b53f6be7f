/*
 * Runs at most one full-screen ad at a time through the phases Idle, Fetching, Playing and Ended,
 * with a banner strip beside it that has its own state. Play starts the media fetch, the answer
 * opens the card, and Update then moves the clock, sends the tracking calls and ends the ad. Close
 * and Update both leave through Finish, which returns to Idle before it reports. Each fetch
 * carries a serial number, so an answer that belongs to an earlier request changes nothing.
 */
#include "game/services/HouseAdPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace {
// Anchor points as fractions of the parent: x runs from the left edge, y from the top edge
// downwards.
const eng::Vec2 kTopLeft{0, 0}, kTopRight{1, 0}, kTop{0.5f, 0}, kCenter{0.5f, 0.5f};
// The strip's height in layout units: a 320x50 banner across a 390-point-wide phone.
constexpr float kBannerHeight = 140;
}  // namespace

// Builds both shells once and leaves them inactive; later calls only switch them on and off and
// swap the pictures.
void HouseAdPlayer::OnSingletonCreated() {
  canvas = gameObject().world().ui().CreateCanvas("AdCanvas", &gameObject());
  // Scaled like the HUD, so the strip keeps to the band the HUD leaves free at the bottom.
  canvas->scaleMode = eng::ui::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0;
  canvas->shrinkToFit = true;
  canvas->sortOrder = 100;

  banner = canvas->CreateChild<eng::ui::Image>("banner");
  // Both anchors and the pivot sit at y = 1, the bottom edge, and span the full width, so
  // sizeDelta only has to give the height.
  banner->anchorMin = {0, 1};
  banner->anchorMax = {1, 1};
  banner->pivot = {0.5f, 1};
  banner->anchoredPosition = {0, 0};
  banner->sizeDelta = {0, kBannerHeight};
  banner->sprite = "ad_banner_strip";
  banner->color = eng::ui::Color(0.08f, 0.1f, 0.2f, 0.85f);
  // 6.4 is 320 / 50, so the picture keeps the banner's proportions: 140 high and 896 wide, centred
  // on the strip.
  bannerCreative = eng::ui::AddImage(*banner, "bannerCreative", kCenter, {0, 0}, {kBannerHeight * 6.4f, kBannerHeight}, "");
  eng::ui::AddText(*banner, "adBadge", {0, 0.5f}, {20, 0}, {70, 50}, "Ad", 30);
  banner->SetActive(false);

  card = canvas->CreateChild<eng::ui::Image>("fullscreenAd");
  card->Stretch(-24);
  card->sprite = "ad_backdrop";
  card->color = eng::ui::Color(0.02f, 0.02f, 0.06f, 1);
  creative = eng::ui::AddImage(*card, "creative", kCenter, {0, 0}, {1080, 1920}, "");
  eng::ui::AddText(*card, "adBadge", kTopLeft, {60, 80}, {110, 70}, "Ad", 40);
  countdownText = eng::ui::AddText(*card, "countdownText", kTop, {0, 80}, {640, 90}, "", 46);
  // The button calls Close, which checks closable() itself, so a press that comes too early does
  // nothing.
  closeButton = eng::ui::AddButton(*card, "closeButton", kTopRight, {-60, 70}, {130, 130}, "X", [this] { Close(); }, 60);
  card->SetActive(false);
}

// True means only that the fetch has begun. Whether the ad is shown is told later through `opened`
// or `failed`.
bool HouseAdPlayer::Play(VastAd ad, Kind kind, Callbacks callbacks) {
  if (phase_ != Phase::Idle) return false;
  ad_ = std::move(ad);
  // Whatever made the ad, the card closes after a bounded time.
  if (!(ad_.durationSeconds <= kMaxAdSeconds)) ad_.durationSeconds = kMaxAdSeconds;
  // A skip offset past the end is pulled back to it: 45 in a 30-second ad becomes 30. A negative
  // offset passes unchanged, and closable() reads it as "cannot be skipped".
  if (ad_.skipOffsetSeconds > ad_.durationSeconds) ad_.skipOffsetSeconds = ad_.durationSeconds;
  kind_ = kind;
  callbacks_ = std::move(callbacks);
  phase_ = Phase::Fetching;
  elapsed_ = endedFor_ = 0;
  quartile_ = 0;
  const int serial = ++serial_;
  // The media is fetched before the card opens: an ad whose picture does not come is not shown.
  eng::HttpRequest request;
  request.url = ad_.mediaUrl;
  request.timeoutSeconds = 8;
  // The answer may come after this component is gone, so the callback holds a handle and looks the
  // player up again instead of keeping `this`.
  eng::Handle<HouseAdPlayer> self(this);
  gameObject().world().services().Get<eng::HttpClient>().Send(std::move(request), [self, serial](const eng::HttpResponse& r) {
    HouseAdPlayer* p = self.get();
    if (!p || p->serial_ != serial || p->phase_ != Phase::Fetching) return;
    // An answer with a good status but no bytes also counts as a failure, since there would be no
    // picture to show.
    if (!r.ok() || r.body.empty()) {
      std::string why = r.answered() ? "the ad's media answered " + std::to_string(r.status) : "the ad's media did not come: " + r.error;
      // VAST error 401: the media file was not found.
      std::vector<std::string> errors;
      // Each address is copied, and the first [ERRORCODE] in it, 11 characters long, is replaced
      // by the code. The list in ad_ keeps its placeholders.
      for (std::string u : p->ad_.errors) {
        auto at = u.find("[ERRORCODE]");
        if (at != std::string::npos) u.replace(at, 11, "401");
        errors.push_back(u);
      }
      p->Track(errors);
      p->phase_ = Phase::Idle;
      // The callback is moved out and the player is already Idle when it runs, so `failed` may
      // start another Play without being refused or having its new callbacks cleared.
      auto failed = std::move(p->callbacks_.failed);
      p->callbacks_ = {};
      if (failed) failed(why);
      return;
    }
    // The phase changes before Refresh, because the countdown and the close button are worked out
    // from it.
    p->phase_ = Phase::Playing;
    eng::ui::SetSprite(p->creative, p->ad_.mediaUrl);
    p->ShowCard(true);
    p->Refresh();
    p->Track(p->ad_.impressions);
    p->Track(p->ad_.TrackingFor("start"));
    if (p->callbacks_.opened) p->callbacks_.opened();
  });
  return true;
}

// While playing, the button depends on the skip offset; after the end it is usable whatever the
// offset. An app-open ad never reaches Ended, so without an offset it can only run out.
bool HouseAdPlayer::closable() const {
  if (phase_ == Phase::Ended) return true;
  if (phase_ != Phase::Playing) return false;
  return ad_.skipOffsetSeconds >= 0 && elapsed_ >= ad_.skipOffsetSeconds;
}

void HouseAdPlayer::Close() {
  if (!closable()) return;
  // Read before Finish sets the phase back to Idle. Closing during Playing counts as a skip and
  // reports completed = false.
  bool completed = phase_ == Phase::Ended;
  if (!completed) Track(ad_.TrackingFor("skip"));
  Finish(completed);
}

// The one way out for an ad that has been shown. State is reset before `closed` runs, so that the
// callback can start the next ad.
void HouseAdPlayer::Finish(bool completed) {
  Track(ad_.TrackingFor("close"));
  phase_ = Phase::Idle;
  ShowCard(false);
  auto closed = std::move(callbacks_.closed);
  callbacks_ = {};
  if (closed) closed(completed);
}

void HouseAdPlayer::Update() {
  if (discarded() || phase_ == Phase::Idle || phase_ == Phase::Fetching) return;
  // Unscaled time keeps the ad running when the game's time scale is slowed or zero.
  double dt = gameObject().world().time.unscaledDeltaTime;
  if (phase_ == Phase::Playing) {
    elapsed_ += dt;
    const double d = ad_.durationSeconds;
    // A loop, so that a long frame skips no mark. In a 20-second ad the marks are at 5, 10 and 15
    // seconds; a frame that jumps from 4 to 11 sends firstQuartile and then midpoint.
    while (quartile_ < 3 && elapsed_ >= d * (quartile_ + 1) / 4) {
      static const char* kQuartiles[] = {"firstQuartile", "midpoint", "thirdQuartile"};
      Track(ad_.TrackingFor(kQuartiles[quartile_++]));
    }
    // Checked after the quartiles, so thirdQuartile goes out before complete even when one frame
    // passes both.
    if (elapsed_ >= d) {
      Track(ad_.TrackingFor("complete"));
      if (kind_ == Kind::AppOpen) {
        // An app-open ad goes away by itself once it has run.
        Finish(true);
        return;
      }
      // A rewarded ad stays up as an end card; the reward is reported here, before the card is
      // closed.
      phase_ = Phase::Ended;
      if (callbacks_.earned) callbacks_.earned();
    }
  } else if (phase_ == Phase::Ended) {
    endedFor_ += dt;
    if (endedFor_ >= kEndCardSeconds) {
      Finish(true);
      return;
    }
  }
  Refresh();
}

void HouseAdPlayer::Refresh() {
  const double left = std::max(0.0, ad_.durationSeconds - elapsed_);
  // Rounds up, so 4.2 seconds left reads as 5 and 0 appears only at the end. The tiny subtraction
  // stops rounding noise just above 5 from showing as 6.
  const int secs = int(std::ceil(left - 1e-9));
  std::string text;
  if (phase_ == Phase::Ended) text = "Reward earned!";
  else if (kind_ == Kind::Rewarded) text = "Reward in " + std::to_string(secs) + " s";
  else text = "Your game starts in " + std::to_string(secs) + " s";
  eng::ui::SetText(countdownText, text);
  eng::ui::SetShown(closeButton, closable());
}

// Hiding the card also hides the button; on showing, the button is left to Refresh, which knows
// whether it is usable.
void HouseAdPlayer::ShowCard(bool shown) {
  if (card) card->SetActive(shown);
  if (!shown) eng::ui::SetShown(closeButton, false);
}

void HouseAdPlayer::ShowBanner(VastAd ad, std::function<void(bool, const std::string&)> done) {
  bannerAd_ = std::move(ad);
  // The newest request wins. An answer to a request that was replaced or hidden is dropped, and
  // its `done` is not called.
  const int serial = ++bannerSerial_;
  eng::HttpRequest request;
  request.url = bannerAd_.mediaUrl;
  request.timeoutSeconds = 8;
  eng::Handle<HouseAdPlayer> self(this);
  gameObject().world().services().Get<eng::HttpClient>().Send(std::move(request), [self, serial, done](const eng::HttpResponse& r) {
    HouseAdPlayer* p = self.get();
    if (!p || p->bannerSerial_ != serial) return;
    if (!r.ok() || r.body.empty()) {
      if (done) done(false, r.answered() ? "the banner's media answered " + std::to_string(r.status) : r.error);
      return;
    }
    eng::ui::SetSprite(p->bannerCreative, p->bannerAd_.mediaUrl);
    if (p->banner) p->banner->SetActive(true);
    p->bannerShown_ = true;
    p->Track(p->bannerAd_.impressions);
    if (done) done(true, "");
  });
}

void HouseAdPlayer::HideBanner() {
  ++bannerSerial_;  // a media answer still under way no longer shows it
  // The close event is sent only for a strip that was really shown, so hiding twice sends it once.
  if (bannerShown_) Track(bannerAd_.TrackingFor("close"));
  bannerShown_ = false;
  if (banner) banner->SetActive(false);
}

// Sends each address as a request of its own and ignores the answer; a failed call is not
// repeated.
void HouseAdPlayer::Track(const std::vector<std::string>& urls) {
  auto& http = gameObject().world().services().Get<eng::HttpClient>();
  for (const std::string& u : urls) {
    eng::HttpRequest request;
    request.url = u;
    request.timeoutSeconds = 5;
    // Nothing on screen waits for a tracking call.
    request.background = true;
    http.Send(std::move(request), [](const eng::HttpResponse&) {});
  }
}

nlohmann::json HouseAdPlayer::ToJson() const {
  // Indexed by the phase's number, so the names must stay in the order of the Phase enum.
  static const char* kPhases[] = {"idle", "fetching", "playing", "ended"};
  return {{"phase", kPhases[int(phase_)]},
          {"showing", showing()},
          {"kind", kind_ == Kind::Rewarded ? "rewarded" : "appOpen"},
          {"elapsed", elapsed_},
          {"duration", ad_.durationSeconds},
          {"closableAfter", ad_.skipOffsetSeconds},
          {"closable", closable()},
          {"media", phase_ == Phase::Idle ? "" : ad_.mediaUrl},
          {"bannerShowing", bannerShown_},
          {"bannerMedia", bannerShown_ ? bannerAd_.mediaUrl : ""}};
}
