/*
 * Shows a text at full strength, waits, then fades and hides it; playing again starts the whole
 * run over.
 */
#include "game/ui/FadeAwayText.h"

#include "engine/tween/WidgetTweens.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"

void FadeAwayText::Play() {
  auto* t = dynamic_cast<eng::ui::Text*>(text.get());
  if (!t) return;
  // Stops a pending wait, and DOKill a running fade; either one left alive would dim the newly
  // shown text too early.
  StopAllSequences();
  eng::DOKill(t);
  t->color.a = 1;
  t->SetActive(true);
  StartSequence(Fade());
}

eng::Sequence FadeAwayText::Fade() {
  co_await eng::Wait(secondsUntilStartFade);
  auto* t = dynamic_cast<eng::ui::Text*>(text.get());
  if (!t) co_return;
  eng::DOFade(*t, 0, fadeDuration).SetEase(ease).SetLink(&gameObject()).OnComplete([h = text] { eng::ui::SetShown(h, false); });
}
