/*
 * Builds the fishing button and, on a layer of its own, the reeling meter, the tap hint, the catch
 * caption and the offer to go again. The FishingPanel component is added first and receives the
 * pieces as they are made; their presses call back into it. The layer starts inactive, so
 * activating a piece shows nothing until the root is active too.
 */
#include "game/ui/panels/FishingPanelLayout.h"

#include <string>

#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/fishing/FishingPanel.h"
#include "game/ui/PlayCanvas.h"

namespace {
using eng::Vec2;
using eng::ui::Image;
using eng::ui::Text;
using eng::ui::Widget;

const Vec2 kCenter{0.5f, 0.5f}, kBottom{0.5f, 1}, kBottomRight{1, 1};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f1b);

// The reeling meter: it only shows progress, the player taps anywhere to raise it.
eng::ui::Slider* Meter(Widget& parent, Vec2 pos, Vec2 size) {
  // Range, parts and fill come before the first value, so that SetValue has all of them to work
  // with.
  auto* s = parent.CreateChild<eng::ui::Slider>("fishPercent");
  s->Place(kCenter, pos, size);
  s->interactable = false;
  s->raycastTarget = false;
  s->SetRange(0, 100);
  auto* back = eng::ui::AddImage(*s, "background", {0, 0}, {0, 0}, {0, 0}, "bar_back");
  // Anchors on opposite corners with no extra size make the back follow the meter's own size.
  back->anchorMin = {0, 0}, back->anchorMax = {1, 1}, back->sizeDelta = {0, 0};
  back->color = eng::ui::Color::Hex(0x1d4e63);
  auto* fill = eng::ui::AddImage(*s, "fill", {0, 0}, {0, 0}, {0, 0}, "bar_fill");
  // Left edge, full height, zero width: the slider gives the fill its length through fillRect.
  fill->anchorMin = {0, 0}, fill->anchorMax = {0, 1}, fill->sizeDelta = {0, 0};
  fill->pivot = {0, 0.5f};
  fill->color = eng::ui::Color::Hex(0x4fc3f7);
  s->fillRect = fill;
  s->SetValue(0);
  return s;
}
}  // namespace

FishingPanel* BuildFishingPanel(PlayCanvas& hud) {
  auto* panel = hud.gameObject().AddComponent<FishingPanel>();
  eng::ui::Canvas* c = hud.canvas;
  // Without a canvas the component is still returned, with no widgets bound. Callers get a
  // non-null pointer either way, so they can't use it to tell whether the panel was built.
  if (!c) return panel;

  // Where the corral buttons stand; the bridge has none of its own.
  panel->fishingButton = eng::ui::AddButton(*c, "fishingButton", kBottomRight, {-40, -320}, {270, 270}, "Fish",
                                            [panel] { panel->Fishing(); });

  // No backdrop: the school is the picture. The meter and its hint keep to the bottom, the offer
  // to the middle, both clear of the counters.
  auto* root = c->CreateChild<Widget>("fishingPanel");
  root->Stretch();
  // The layer covers the whole canvas; as a raycast target it would catch the taps meant for what
  // lies beneath.
  root->raycastTarget = false;
  root->SetActive(false);
  panel->root = root;

  auto* slider = eng::ui::AddImage(*root, "fishSliderImage", kBottom, {0, -260}, {860, 200}, "panel_wood");
  slider->color = eng::ui::Color::Hex(0xfff4e0);
  auto* reel = eng::ui::AddText(*slider, "hint", kCenter, {0, -45}, {800, 70}, "Tap fast to reel it in!", 44);
  static_cast<Text*>(reel)->color = kInk;
  // The hint fills -80 to -10 and the meter 10 to 70, both within the board's half height of 100.
  panel->fishPercent = Meter(*slider, {0, 40}, {760, 60});
  panel->fishSliderImage = slider;

  // The hand reaches from 150 to 350 down and the again buttons from 215 to 385, so hide the hand
  // before the offer shows.
  auto* hand = eng::ui::AddImage(*root, "fishingHand", kCenter, {0, 250}, {200, 200}, "tap_hand");
  eng::ui::AddText(*hand, "tapText", kCenter, {0, 150}, {400, 80}, "Tap!", 60);
  hand->SetActive(false);
  panel->fishingHand = hand;

  panel->caughtText = eng::ui::AddText(*root, "caughtText", kCenter, {0, 150}, {900, 110}, "You caught a fish!", 64);
  panel->caughtText->SetActive(false);
  // Again for rock: the price beside the caption; again for a video: the film beside it.
  auto* again = eng::ui::AddButton(*root, "fishingAgainButton", kCenter, {-210, 300}, {380, 170}, "", [panel] { panel->FishingAgainUseRock(); }, 48);
  eng::ui::AddText(*again, "caption", kCenter, {-45, 0}, {220, 90}, "Again", 48);
  eng::ui::AddImage(*again, "gemIcon", kCenter, {95, 0}, {60, 60}, "gem_icon");
  // Kept by the component so the price can change; "1" is only the starting text.
  panel->gemsForPlayMermaidAgain = eng::ui::AddText(*again, "gemsForPlayMermaidAgain", kCenter, {145, 0}, {50, 70}, "1", 44);
  panel->fishingAgainButton = again;
  auto* video = eng::ui::AddButton(*root, "fishingAgainVideoButton", kCenter, {210, 300}, {380, 170}, "", [panel] { panel->FishingAgain(); }, 48);
  eng::ui::AddText(*video, "caption", kCenter, {-45, 0}, {220, 90}, "Again", 48);
  eng::ui::AddImage(*video, "videoIcon", kCenter, {110, 0}, {80, 60}, "video_icon");
  panel->fishingAgainVideoButton = video;
  panel->closeFishingButton = eng::ui::AddButton(*root, "closeFishingButton", kCenter, {0, 500}, {380, 130}, "Close",
                                                 [panel] { panel->CloseFishingPanel(); }, 44);
  return panel;
}
