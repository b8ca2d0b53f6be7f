/*
 * Dresses the scene once, at Start, from RemoteConfig's two event flags: first the decoration
 * objects, then colours and sprites matched to their targets by index.
 */
#include "game/event/EventVisual.h"

#include "engine/core/World.h"
#include "engine/ui/PanelKit.h"
#include "game/seams/RemoteConfig.h"

namespace {
// Objects of an inactive kind are destroyed, not hidden, so they cannot be switched on later.
// Empty handles are skipped.
void KeepOrDestroy(eng::World& world, std::vector<eng::Handle<eng::GameObject>>& objects, bool keep) {
  for (auto& o : objects) {
    if (!o) continue;
    if (keep) o->SetActive(true);
    else world.Destroy(o.get());
  }
}
}  // namespace

void EventVisual::Start() {
  auto& remote = eng::Service<RemoteConfig>();
  const bool king = remote.IsSlimeKing(), noel = remote.IsNoel();
  KeepOrDestroy(gameObject().world(), slimeKingObjects, king);
  KeepOrDestroy(gameObject().world(), noelObjects, noel);
  for (size_t i = 0; i < renderers.size(); ++i) {
    eng::Renderable* r = renderers[i].get();
    if (!r) continue;
    if (king && i < slimeKingColors.size()) r->color = slimeKingColors[i];
    // Written second so that snow overwrites the slime-king colour; a renderer past the end of
    // both lists keeps its own.
    if (noel && i < noelColors.size()) r->color = noelColors[i];
  }
  for (size_t i = 0; i < images.size(); ++i) {
    if (king && i < slimeKingSprites.size()) eng::ui::SetSprite(images[i], slimeKingSprites[i]);
    if (noel && i < noelSprites.size()) eng::ui::SetSprite(images[i], noelSprites[i]);
  }
}
