#pragma once
// What the web shell draws an object as. Every drawn object names one of these; the shell keeps
// one model builder per name (app/web/src/looks.ts, `builders`), so nothing there guesses from
// names, shapes or styles. A new kind of object adds its line here and its builder there.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/Renderable.h"

namespace eng::ui {
class ModelView;
}

namespace game {

// X(enumerator, name sent to the shell)
#define MIRELOT_LOOK_KINDS(X)                                                                  \
  X(Plain, "plain")             /* the bare shape, coloured */                                 \
  X(Label, "label")             /* floating text */                                            \
  X(Bubble, "bubble")           /* floating text on a rounded card */                          \
  X(Board, "board")             /* a corral's wooden board; the style names its picture */     \
  X(BarnBoard, "barnBoard")     /* the barn's capacity board */                                \
  X(PriceSign, "priceSign")     /* a plot's price sign */                                      \
  X(Island, "island")           /* an open plot's grass, earth and beach */                    \
  X(PlotOutline, "plotOutline") /* the dashed edge of a plot for sale */                       \
  X(CorralFloor, "corralFloor")                                                                \
  X(Fence, "fence")                                                                            \
  X(Fog, "fog")                                                                                \
  X(Cloud, "cloud")                                                                            \
  X(Slime, "slime")                                                                            \
  X(RockSlime, "rockSlime")                                                                    \
  X(BunnySlime, "bunnySlime")                                                                  \
  X(FireflySlime, "fireflySlime")                                                              \
  X(RockSlimeEmpty, "rockSlimeEmpty") /* the rock slime with no plorts in it */                \
  X(HungryFirefly, "hungryFirefly")   /* the firefly slime's flying part */                    \
  X(CrossHair, "crossHair")           /* the firefly gun's aiming mark */                      \
  X(GiftSlime, "giftSlime")                                                                    \
  X(Plort, "plort")                                                                            \
  X(Gem, "gem")                                                                                \
  X(Egg, "egg")                                                                                \
  X(BigEgg, "bigEgg")           /* the speckled egg of a special slime or an event */          \
  X(Carrot, "carrot")                                                                          \
  X(Coin, "coin")               /* a coin flying to the counter */                             \
  X(Heart, "heart")                                                                            \
  X(Fairy, "fairy")                                                                            \
  X(GuideArrow, "guideArrow")   /* the tutorial's arrow */                                     \
  X(ShopMarker, "shopMarker")   /* where the tutorial sends the player to sell */              \
  X(Ring, "ring")               /* a flat glowing ring on the ground */                        \
  X(Burst, "burst")                                                                            \
  X(Confetti, "confetti")                                                                      \
  X(Tornado, "tornado")         /* the vacuum's swirl */                                       \
  X(Player, "player")                                                                          \
  X(Gun, "gun")                                                                                \
  X(Market, "market")                                                                          \
  X(FishShop, "fishShop")                                                                      \
  X(ToolShop, "toolShop")                                                                      \
  X(Barn, "barn")                                                                              \
  X(BrickShop, "brickShop")                                                                    \
  X(StatueSite, "statueSite")                                                                  \
  X(ChristmasTree, "christmasTree")                                                            \
  X(FreeChest, "freeChest")                                                                    \
  X(Beach, "beach")                                                                            \
  X(Portal, "portal")                                                                          \
  X(Bridge, "bridge")           /* the fishing bridge's deck and posts */                      \
  X(Fish, "fish")               /* a fish of the school; the colour is its slime kind's */     \
  X(FishShadow, "fishShadow")   /* the decorative school seen through the water */             \
  X(Hook, "hook")               /* the hook with its float */                                  \
  X(FishingRod, "fishingRod")                                                                  \
  X(FishingLine, "fishingLine") /* a line renderable's stroke */                               \
  X(Bubbles, "bubbles")         /* bubbles rising in the water or on its surface */            \
  X(Reef, "reef")               /* the rocks the school swims around */                        \
  X(UnderWater, "underWater")   /* nothing drawn: while it stands the view is under the sea */ \
  X(MapTile, "mapTile")         /* minimap objects: seen by the map camera only */             \
  X(MapPlayer, "mapPlayer")                                                                    \
  X(MapPlort, "mapPlort")                                                                      \
  X(MapName, "mapName")                                                                        \
  X(Arena, "arena")             /* the boss fight's stone floor, wall and stand */             \
  X(SlimeBoss, "slimeBoss")     /* the crowned slime king; "statue" makes it the gold statue */ \
  X(Bullet, "bullet")           /* a shot of the fight's gun; the style names fire, water, snow */

enum class LookKind : uint16_t {
#define MIRELOT_LOOK_ENUM(e, name) e,
  MIRELOT_LOOK_KINDS(MIRELOT_LOOK_ENUM)
#undef MIRELOT_LOOK_ENUM
};

// The name the shell knows the kind by; "plain" for a number outside the table.
const char* LookKindName(uint16_t kind);
inline const char* LookKindName(LookKind kind) { return LookKindName(uint16_t(kind)); }
// Every name, in table order.
std::span<const std::string_view> LookKindNames();

inline void SetLook(eng::Renderable& r, LookKind kind) { r.look = uint16_t(kind); }

// Adds the drawn look of `o`: what the shell builds, its primitive shape, colour and extent.
inline eng::Renderable* AddLook(eng::GameObject& o, LookKind kind, eng::Renderable::Shape shape, uint32_t color,
                                eng::Vec3 size, eng::Vec3 offset = {}, const std::string& style = "") {
  auto* r = o.AddComponent<eng::Renderable>();
  SetLook(*r, kind);
  r->shape = shape;
  r->color = color;
  r->size = size;
  r->offset = offset;
  r->style = style;
  return r;
}
inline LookKind LookOf(const eng::Renderable& r) { return LookKind(r.look); }

// A HUD model view showing what `r` draws in the world: the same model, shape, colour and extent.
void ShowInView(eng::ui::ModelView& view, const eng::Renderable& r);

// How a thing named in the island layout is drawn: its model, its colour and the renderer's
// hint (the name in lower case, "toolshop").
struct NamedLook {
  LookKind kind = LookKind::Plain;
  uint32_t color = 0;
  std::string style;
};
// A building ("ToolShop", "Beach"), from the one table of buildings; a name the shell has no
// model for is Plain, in the colour of sand.
NamedLook BuildingLook(std::string_view building);
// A special slime ("RockSlime"); another kind is a plain slime.
NamedLook MinigameSlimeLook(std::string_view kind);

}  // namespace game
