/*
 * Play cancels the pending wait and the running fade before starting over, so calls may overlap.
 */
#include "game/ui/FadeAwayText.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"

void FadeAwayText::Play() {
  auto* t = dynamic_cast<eng::ui::Text*>(text);
  if (!t) return;
  StopAllSequences();
  // The fade is a tween of its own, so stopping the sequences does not end it.
  eng::DOKill(t);
  t->color.a = 1;
  t->SetActive(true);
  StartSequence(Fade());
}

eng::Sequence FadeAwayText::Fade() {
  co_await eng::Wait(secondsUntilStartFade);
  auto* t = dynamic_cast<eng::ui::Text*>(text);
  if (!t) co_return;
  eng::DOFade([t] { return t->color.a; }, [t](float a) { t->color.a = a; }, 0, fadeDuration)
      .SetEase(ease)
      .SetTarget(t)
      .SetLink(&gameObject())
      .OnComplete([t] { t->SetActive(false); });
}
