// The loading scene as a screen: background, title, a bar filled to the progress and its
// percentage, under the loader's text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/common/Session.h"
#include "engine/ui/Widgets.h"
#include "game/core/ContentCatalogues.h"
#include "game/ui/Intro.h"

TEST(LoadingScreen, TheBarOnlyGoesForwardAndIsFullWhenThePlaySceneIsThere) {
  game::ReloadAllCatalogues();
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
    if (i->loadStarted()) EXPECT_GE(i->progress(), 0.4f);
    s.Step();
  }
  EXPECT_LT(frames, 600);
  EXPECT_EQ(last, 1.0f);
  EXPECT_EQ(text, Intro::kOffline);
  EXPECT_EQ(s.Exec({{"cmd", "state"}})["state"]["scene"], "Menu");
  game::ReloadAllCatalogues();
}
