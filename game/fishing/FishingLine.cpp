/*
 * Stretches a line renderer between the angler's rod tip and hookPoint, skipping the frame when
 * the renderer, the hook point or the angler is missing.
 */
#include "game/fishing/FishingLine.h"

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "game/seams/Fishing.h"

void FishingLine::Awake() { line = gameObject().GetComponent<eng::LineRenderer>(); }

void FishingLine::LateUpdate() {
  FishingAngler& angler = eng::Service<FishingAngler>();
  if (!line || !hookPoint || !angler.Present()) return;
  line->SetPositions(angler.RodTip(), hookPoint->transform.position());
}
