/*
 * Translates between look numbers, layout names and what the shell draws. Buildings and special
 * slimes go through one table search with a fallback entry each, while a renderable's stored look
 * number is turned back into its name when it is shown in a HUD view.
 */
#include "game/seams/LookKind.h"

#include <iterator>

#include "engine/ui/Widgets.h"

namespace game {
namespace {
// Expanded from the same list as `LookKind`, so an enumerator's value is its index here.
constexpr std::string_view kNames[] = {
#define MIRELOT_LOOK_NAME(e, name) name,
    MIRELOT_LOOK_KINDS(MIRELOT_LOOK_NAME)
#undef MIRELOT_LOOK_NAME
};

struct Named {
  std::string_view name;
  LookKind kind;
  uint32_t color;
};
// Every building of the island layout: a new one adds its line here.
constexpr Named kBuildings[] = {
    {"Market", LookKind::Market, 0xe8b04a},
    {"FishShop", LookKind::FishShop, 0xe8b04a},
    {"ToolShop", LookKind::ToolShop, 0x9a6b3f},
    {"Barn", LookKind::Barn, 0xb5483b},
    {"BrickShop", LookKind::BrickShop, 0xc0603a},
    {"StatueSite", LookKind::StatueSite, 0xb8b2a6},
    {"ChristmasTree", LookKind::ChristmasTree, 0x2e7d32},
    {"FreeChestUnlock", LookKind::FreeChest, 0xd9a441},
    {"Beach", LookKind::Beach, 0xf2dfa7},
    {"Portal", LookKind::Portal, 0x7e57c2},
};
constexpr Named kOtherBuilding{"", LookKind::Plain, 0xc8b89a};
constexpr Named kSlimes[] = {
    {"RockSlime", LookKind::RockSlime, 0x9b8ba6},
    {"BunnySlime", LookKind::BunnySlime, 0xf5f5f5},
    {"FireflySlime", LookKind::FireflySlime, 0xc6ff4a},
};
constexpr Named kOtherSlime{"", LookKind::Slime, 0x9b8ba6};

// Matching is exact and case-sensitive. "ToolShop" gives the ToolShop kind, 0x9a6b3f and style
// "toolshop"; an unlisted "Well" gives the fallback's kind and colour but still the style "well".
template <size_t N>
NamedLook Find(const Named (&table)[N], std::string_view name, const Named& otherwise) {
  const Named* found = &otherwise;
  // The loop runs to the end, so a duplicate name would take its last entry.
  for (auto& n : table)
    if (n.name == name) found = &n;
  std::string style;
  for (char c : name) style += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return {found->kind, found->color, style};
}
}  // namespace

const char* LookKindName(uint16_t kind) {
  // the names are literals, so their data ends in a terminator
  return kind < std::size(kNames) ? kNames[kind].data() : kNames[0].data();
}

std::span<const std::string_view> LookKindNames() { return kNames; }

NamedLook BuildingLook(std::string_view building) { return Find(kBuildings, building, kOtherBuilding); }
NamedLook MinigameSlimeLook(std::string_view kind) { return Find(kSlimes, kind, kOtherSlime); }

// Passes on everything `AddLook` sets except the offset.
void ShowInView(eng::ui::ModelView& view, const eng::Renderable& r) {
  view.Show(r.gameObject().name, LookKindName(r.look), eng::Renderable::ShapeName(r.shape), r.color, r.size.x, r.size.y,
            r.size.z, r.style);
}

}  // namespace game
