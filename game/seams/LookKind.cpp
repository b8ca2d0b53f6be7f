#include "game/seams/LookKind.h"

#include <iterator>

#include "engine/ui/Widgets.h"

namespace game {
namespace {
constexpr std::string_view kNames[] = {
#define MIRELOT_LOOK_NAME(e, name) name,
    MIRELOT_LOOK_KINDS(MIRELOT_LOOK_NAME)
#undef MIRELOT_LOOK_NAME
};

struct Named {
  std::string_view name;
  LookKind kind;
};
constexpr Named kBuildings[] = {
    {"Market", LookKind::Market},         {"FishShop", LookKind::FishShop},
    {"ToolShop", LookKind::ToolShop},     {"Barn", LookKind::Barn},
    {"BrickShop", LookKind::BrickShop},   {"StatueSite", LookKind::StatueSite},
    {"ChristmasTree", LookKind::ChristmasTree}, {"FreeChestUnlock", LookKind::FreeChest},
    {"Beach", LookKind::Beach},           {"Portal", LookKind::Portal},
};
constexpr Named kSlimes[] = {
    {"RockSlime", LookKind::RockSlime},
    {"BunnySlime", LookKind::BunnySlime},
    {"FireflySlime", LookKind::FireflySlime},
};

template <size_t N>
LookKind Find(const Named (&table)[N], std::string_view name, LookKind otherwise) {
  for (auto& n : table)
    if (n.name == name) return n.kind;
  return otherwise;
}
}  // namespace

const char* LookKindName(uint16_t kind) {
  // the names are literals, so their data ends in a terminator
  return kind < std::size(kNames) ? kNames[kind].data() : kNames[0].data();
}

std::span<const std::string_view> LookKindNames() { return kNames; }

LookKind BuildingLook(std::string_view building) { return Find(kBuildings, building, LookKind::Plain); }
LookKind MinigameSlimeLook(std::string_view kind) { return Find(kSlimes, kind, LookKind::Slime); }

void ShowInView(eng::ui::ModelView& view, const eng::Renderable& r) {
  view.Show(r.gameObject().name, LookKindName(r.look), eng::Renderable::ShapeName(r.shape), r.color, r.size.x, r.size.y,
            r.size.z, r.style);
}

}  // namespace game
