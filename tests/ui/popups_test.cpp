// The confirm and notice popups, the rate popup and the fading text, in the real play scene.
#include <string>
#include <vector>

#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/ui/FadeAwayText.h"
#include "game/ui/FrameShow.h"
#include "tests/player/play_fixture.h"

namespace {

using Popups = PlayScene;

// Clicks through the UI by the widget's path instead of calling its handler. A null widget gives
// false, and so does a refused click, whose error text is dropped.
bool Click(Popups& t, eng::ui::Widget* w) {
  std::string error;
  return w && t.w().ui().Click(w->Path(), error);
}

// The three rows are yes, no with an action, and no without one. The last must run nothing and
// still close the popup.
TEST_F(Popups, ConfirmRunsTheChosenActionThenGoesBackToThePool) {
  struct Case {
    bool yes, withNo;
    std::vector<std::string> ran;
  };
  for (const Case& c : std::vector<Case>{{true, true, {"yes"}}, {false, true, {"no"}}, {false, false, {}}}) {
    // The popup's actions capture this list by reference, so they must run within the same
    // iteration.
    std::vector<std::string> ran;
    // An empty std::function stands for "no action"; the no button is shown all the same.
    PanelConfirm* p = FrameShow::ShowConfirm("Sure?", "Really?", [&] { ran.push_back("yes"); },
                                             c.withNo ? std::function<void()>([&] { ran.push_back("no"); }) : nullptr);
    ASSERT_TRUE(p->IsShown());
    EXPECT_EQ(PlayCanvas::TextOf(p->title), "Sure?");
    EXPECT_TRUE(eng::ui::IsShown(p->btnNo));
    ASSERT_TRUE(Click(*this, c.yes ? p->btnYes : p->btnNo));
    EXPECT_EQ(ran, c.ran) << "a confirm without a no action just closes on no";
    EXPECT_FALSE(p->IsShown());
    EXPECT_TRUE(p->recycled);
    // The next confirm reuses the recycled one.
    EXPECT_EQ(FrameShow::ShowConfirm("Again", "", nullptr, nullptr), p);
    // Hidden again, so the next row starts with no popup open.
    p->Hide();
  }
}

TEST_F(Popups, TwoPopupsAtOnceAreTwoPanelsAndANoticeHasOnlyOk) {
  PanelConfirm* a = FrameShow::ShowConfirm("A", "", nullptr, nullptr);
  int oks = 0;
  // The first popup is still open, so the pool must not hand it out again and a second panel is
  // needed.
  PanelConfirm* b = FrameShow::ShowNotice("B", "Done", [&] { ++oks; });
  EXPECT_NE(a, b);
  EXPECT_FALSE(eng::ui::IsShown(b->btnNo));
  EXPECT_EQ(PlayCanvas::TextOf(b->yesLabel), "OK");
  ASSERT_TRUE(Click(*this, b->btnYes));
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(a->IsShown());
  ASSERT_TRUE(Click(*this, a->btnClose));
  EXPECT_FALSE(a->IsShown()) << "the close button hides it";
  // A confirm taken from the pool shows its no button again.
  EXPECT_TRUE(eng::ui::IsShown(FrameShow::ShowConfirm("C", "", nullptr, nullptr)->btnNo));
}

TEST_F(Popups, RatePopupOpensTheStorePageThenRunsItsAction) {
  int rated = 0, later = 0;
  PanelConfirm* p = FrameShow::ShowRatePopup([&] { ++rated; }, [&] { ++later; });
  EXPECT_EQ(PlayCanvas::TextOf(p->title), "Rate us!");
  EXPECT_EQ(PlayCanvas::TextOf(p->content), "You rating helps us provide updates to the game!");
  ASSERT_TRUE(Click(*this, p->btnYes));
  EXPECT_EQ(rated, 1);
  auto d = Exec({{"cmd", "device"}});
  ASSERT_EQ(d["openedUrls"].size(), 1u);
  EXPECT_EQ(d["reviewRequests"], 0);
  // The first choice closed the popup, so it is shown anew and p is taken again from the call.
  p = FrameShow::ShowRatePopup([&] { ++rated; }, [&] { ++later; });
  ASSERT_TRUE(Click(*this, p->btnNo));
  EXPECT_EQ(later, 1);
  // Still the one page from the yes above: declining opens nothing.
  EXPECT_EQ(Exec({{"cmd", "device"}})["openedUrls"].size(), 1u);
}

TEST_F(Popups, FadingTextWaitsThenFadesOutAndStartsAgainWhenPlayedAgain) {
  auto* owner = w().CreateObject("fading");
  auto* fade = owner->AddComponent<FadeAwayText>();
  auto* text = eng::ui::AddText(*hud->canvas, "fadingText", {0.5f, 0.5f}, {0, 0}, {400, 80}, "Hi", 40);
  fade->text = text;
  // One second of waiting and half a second of fading put the start at frame 60 and the end at
  // frame 90.
  fade->secondsUntilStartFade = 1;
  fade->fadeDuration = 0.5f;
  fade->Play();
  Frames(55);
  EXPECT_FLOAT_EQ(text->color.a, 1) << "still waiting";
  // 55 + 20 = 75 frames, 1.25 seconds, is halfway through the fade, so the alpha lies strictly
  // between 0 and 1.
  Frames(20);
  EXPECT_GT(text->color.a, 0);
  EXPECT_LT(text->color.a, 1);
  // Playing again in mid-fade must restore full alpha at once and start the wait over.
  fade->Play();
  EXPECT_FLOAT_EQ(text->color.a, 1);
  // 100 frames, about 1.67 seconds, outlast the 1.5 seconds of a whole run; the text then ends up
  // inactive as well as transparent.
  Frames(100);
  EXPECT_FLOAT_EQ(text->color.a, 0);
  EXPECT_FALSE(text->activeSelf());
}

}  // namespace
