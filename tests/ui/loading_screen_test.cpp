// The loading scene as a screen: background, title, a bar filled to the progress and its
// percentage, under the loader's text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/common/Session.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/ui/Intro.h"

TEST(LoadingScreen, TheBarOnlyGoesForwardAndIsFullWhenThePlaySceneIsThere) {
  Session s(Session::Options{});  // offline: the fetch fails and the game starts offline
  Intro* intro = Intro::Existing();
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(intro->progressFill, nullptr);
  EXPECT_LT(intro->shownProgress(), 0.2f);
  float last = 0;
  std::string text;
  int frames = 0;
  for (; frames < 600 && Intro::Existing(); ++frames) {
    Intro* i = Intro::Existing();
    EXPECT_GE(i->shownProgress(), last);
    EXPECT_LE(i->shownProgress(), i->progress());
    EXPECT_EQ(i->progressFill->fillAmount, i->shownProgress());
    EXPECT_EQ(i->progressText->text, std::to_string(int(i->shownProgress() * 100 + 0.5f)) + "%");
    last = i->shownProgress();
    text = i->loadingText->text;
    if (i->loadStarted()) {
      EXPECT_GE(i->progress(), 0.4f);
    }
    s.Step();
  }
  EXPECT_LT(frames, 600);
  EXPECT_EQ(last, 1.0f);
  EXPECT_EQ(text, Intro::kOffline);
  EXPECT_EQ(s.Exec({{"cmd", "state"}})["state"]["scene"], "Menu");
}

namespace {
// Frames from the start until each stage: the load sequence begun, the play scene there, the loader gone.
struct Stages {
  int loadStarted = -1, menu = -1, gone = -1;
  bool coveredWhileBoth = true;
};
Stages RunToPlay(Session& s, const std::function<void()>& eachFrame = nullptr, int limit = 1200) {
  Stages st;
  for (int f = 0; f < limit && st.gone < 0; ++f) {
    if (eachFrame) eachFrame();
    Intro* i = Intro::Existing();
    if (i && i->loadStarted() && st.loadStarted < 0) st.loadStarted = f;
    bool menu = s.world().activeSceneName() == "Menu";
    if (menu && st.menu < 0) st.menu = f;
    if (!i && st.gone < 0) st.gone = f;
    // While both are there the loading screen is what the player sees and touches.
    if (menu && i) {
      eng::ui::Widget* hit = s.world().ui().Raycast(s.world().input.screenSize * 0.5f);
      st.coveredWhileBoth = st.coveredWhileBoth && hit && hit->canvas() && hit->canvas()->name == "LoadingCanvas";
    }
    s.Step();
  }
  return st;
}
}  // namespace

TEST(LoadingScreen, TheLoaderWaitsItsGameSecondsAndCoversThePlaySceneMeanwhile) {
  Session s(Session::Options{});
  Stages st = RunToPlay(s);
  ASSERT_GE(st.loadStarted, 0);
  ASSERT_GT(st.gone, 0);
  EXPECT_GE(st.menu - st.loadStarted, 30);  // half a second before the play scene is asked for
  EXPECT_GE(st.gone - st.menu, 60);         // and a second once it is there
  EXPECT_LT(st.gone - st.loadStarted, 30 + 60 + 10);
  EXPECT_TRUE(st.coveredWhileBoth);
}

// With app-open ads on, the loader waits for one that is still loading, but not beyond six seconds.
TEST(LoadingScreen, AnAppOpenAdThatNeverComesHoldsTheLoaderSixSecondsAtMost) {
  Session::Options o;
  o.servicesUrl = "http://services.test/services";
  std::shared_ptr<eng::RecordingHttpClient> http;
  o.installPlatform = [&http](eng::World& w) {
    http = std::make_shared<eng::RecordingHttpClient>(w.mainThreadShared());
    w.services().Provide<eng::HttpClient>(std::shared_ptr<eng::HttpClient>(http));
  };
  Session s(o);
  // Switched on by an earlier run's remote flags (this run's fetch fails and keeps it).
  eng::Preferences::SetInt("AppOpenAd", 1);
  // The configuration fails at once; the ad server never answers.
  Stages st = RunToPlay(s, [&http] {
    for (size_t i = 0; i < http->requests().size(); ++i)
      if (!http->requests()[i].answered && http->requests()[i].request.url.find("/ads/") == std::string::npos) {
        eng::HttpResponse failed;
        failed.status = 500;
        http->Answer(i, failed);
      }
  });
  ASSERT_GT(st.gone, 0);
  EXPECT_GE(st.menu - st.loadStarted, 30 + 360);  // 0.5 s, then the full 6 s for the ad
  EXPECT_LT(st.menu - st.loadStarted, 30 + 360 + 10);
}
