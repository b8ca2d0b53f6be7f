#include "game/ui/panels/RewardPanelsLayout.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/render/Renderable.h"
#include "engine/ui/PanelKit.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameController.h"
#include "game/scenes/RanchPrefabs.h"
#include "game/ui/HudPanelQueue.h"
#include "game/ui/PlayCanvas.h"
#include "game/seams/LookKind.h"
#include "game/ui/RewardPanels.h"

namespace {
using eng::Vec2;
using eng::ui::Text;
using eng::ui::Widget;

const Vec2 kCenter{0.5f, 0.5f};
const eng::ui::Color kInk = eng::ui::Color::Hex(0x4a2f1b);  // dark on the cream card

Text* Words(Widget& panel, const std::string& name, Vec2 at, Vec2 size, const std::string& text, float font) {
  Text* t = eng::ui::AddText(panel, name, kCenter, at, size, text, font);
  t->color = kInk;
  return t;
}

void Card(Widget& panel, Vec2 at, Vec2 size) {
  eng::ui::AddImage(panel, "card", kCenter, at, size, "panel_wood")->color = eng::ui::Color::Hex(0xfff4e0);
}

// The take-with-a-video button (it stays up: only the refuse button waits) and the refuse one.
std::pair<Widget*, Widget*> Choices(Widget& panel, float y, std::function<void()> take, std::function<void()> refuse) {
  auto* watch = eng::ui::AddButton(panel, "watchVideoButton", kCenter, {0, y}, {520, 170}, "Watch video", std::move(take), 48);
  eng::ui::AddImage(*watch, "videoIcon", {0, 0.5f}, {30, -35}, {70, 70}, "video_icon");
  auto* refuse_ = eng::ui::AddButton(panel, "loseItButton", kCenter, {0, y + 190}, {360, 110}, "No, thanks", std::move(refuse), 40);
  return {watch, refuse_};
}
}  // namespace

RewardPanels* BuildRewardPanels(eng::World& world, PlayCanvas& hud, GameController& gc, eng::GameObject& island) {
  auto* panels = hud.gameObject().AddComponent<RewardPanels>();
  panels->playCanvas.Reset(&hud);
  panels->flyCoinModel = &RanchPrefabs::FlyCoin3D();
  panels->baseCoin = RanchPrefabs::Tune("PlayCanvas", "baseCoin", panels->baseCoin);
  panels->coinPerLevel = RanchPrefabs::Tune("PlayCanvas", "coinPerLevel", panels->coinPerLevel);
  panels->openLandBaseCoins = RanchPrefabs::Tune("PlayCanvas", "openLandBaseCoins", panels->openLandBaseCoins);
  panels->openLandCoinsPerLevel = RanchPrefabs::Tune("PlayCanvas", "openLandCoinsPerLevel", panels->openLandCoinsPerLevel);
  // The shower's pieces value themselves by the template's count: the two must agree to pay
  // exactly the reward.
  panels->flyingCoin3DCount = int(RanchPrefabs::Tune("FlyingCoin3D", "coinCount", 25));
  eng::ui::Canvas* c = hud.canvas;
  if (!c) return panels;

  // Gift: the golden slime stays in view above the card, so the card sits low.
  Widget& gift = *eng::ui::AddBackdrop(*c, "giftPanel", 0.2f);
  panels->giftPanel = &gift;
  Card(gift, {0, 330}, {900, 860});
  Words(gift, "title", {0, -30}, {800, 100}, "Gift slime!", 72);
  Words(gift, "hint", {0, 60}, {800, 70}, "Watch a video to take its coins", 42);
  eng::ui::AddImage(gift, "coinImage", kCenter, {-150, 190}, {120, 120}, "coin_icon");
  panels->giftCoinsText = Words(gift, "giftCoinsText", {60, 190}, {320, 120}, "+0", 80);
  std::tie(panels->getGiftButton, panels->loseItBtn) =
      Choices(gift, 400, [panels] { panels->GetCoinFromGift(); }, [panels] { panels->LoseIt(); });

  // Open land: a rock or coins, one of the two pictures shown.
  Widget& land = *eng::ui::AddBackdrop(*c, "openLandPanel", 0.35f);
  panels->openLandPanel = &land;
  Card(land, {0, 0}, {900, 980});
  Words(land, "title", {0, -380}, {800, 100}, "New land!", 72);
  Words(land, "hint", {0, -290}, {800, 70}, "A bonus for opening it", 42);
  panels->openLandCoinImage = eng::ui::AddImage(land, "openLandCoinImage", kCenter, {-150, -130}, {140, 140}, "coin_icon");
  panels->openLandGemImage = eng::ui::AddImage(land, "openLandGemImage", kCenter, {-150, -130}, {140, 140}, "gem_icon");
  panels->openLandCoinText = Words(land, "openLandCoinText", {60, -130}, {320, 130}, "+0", 80);
  std::tie(panels->openLandTakeBtn, panels->openLandLoseItBtn) =
      Choices(land, 90, [panels] { panels->ShowRewardOpenLand(); }, [panels] { panels->LoseRewardOpenLand(); });

  // Rain: the cloud is the picture, seen through a light backdrop; the card keeps to the bottom.
  Widget& rain = *eng::ui::AddBackdrop(*c, "rainPanel", 0.12f);
  panels->rainPanel = &rain;
  Card(rain, {0, 520}, {900, 520});
  Words(rain, "title", {0, 340}, {800, 100}, "Carrot rain!", 72);
  Words(rain, "hint", {0, 430}, {820, 70}, "Free eggs and carrots for corrals nearby", 40);
  eng::ui::AddButton(rain, "rainButton", kCenter, {0, 600}, {520, 170}, "Let it rain!", [panels] { panels->Rain(); }, 52)
      ->SetActive(true);

  // The gift's close-up: it outranks the play scene's shots while it is live.
  auto* shot = world.CreateObject("giftCamera", &island.transform);
  auto* cam = shot->AddComponent<eng::VirtualCamera>();
  cam->priority = 20;
  cam->followOffset = {0, 2.5f, -5};
  shot->SetActive(false);
  panels->giftCamera.Reset(shot);

  // The rain cloud shown over the player while the offer is up.
  auto* cloud = world.CreateObject("carrotRain", &island.transform);
  game::AddLook(*cloud, game::LookKind::Cloud, eng::Renderable::Shape::Blob, 0xffffff, {9, 2.2f, 9}, {}, "cloud");
  cloud->SetActive(false);
  panels->carrotRain.Reset(cloud);
  gc.carrotRain.Reset(cloud);
  if (hud.panelQueue)
    for (Widget* p : {&gift, &land, &rain}) hud.panelQueue->Register(p);
  return panels;
}
