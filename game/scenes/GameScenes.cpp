#include "game/scenes/GameScenes.h"

#include "game/scenes/PlayScene.h"
#include "game/scenes/BossFightScene.h"

#include "engine/render/Renderable.h"
#include "game/core/GameController.h"
#include "game/core/GameEnums.h"
#include "game/core/GameManager.h"
#include "game/core/PoolManager.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/TimeManager.h"
#include "game/services/AdvertismentSynthetic.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/HouseAdPlayer.h"
#include "game/services/MediationAdNetwork.h"
#include "game/services/PrimaryAdNetwork.h"
#include "game/services/VideoAdNetwork.h"
#include "game/services/PlayerDeviceData.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/RemoteFlagsManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Intro.h"

namespace {

void BuildIntro(eng::World& world) {
  // Persistent services are made once; a second visit to this scene finds them alive.
  // Device identity and analytics first, so every event carries the device and reaches the collector.
  if (!PlayerDeviceData::HasInstance()) world.CreateObject("PlayerDeviceData")->AddComponent<PlayerDeviceData>();
  if (!AnalyticsUploader::HasInstance()) world.CreateObject("AnalyticsUploader")->AddComponent<AnalyticsUploader>();
  if (!GameManager::HasInstance()) world.CreateObject("GameManager")->AddComponent<GameManager>();
  // After the game record: the save is read into it while its state is still None.
  if (!SaveManager::HasInstance()) world.CreateObject("SaveManager")->AddComponent<SaveManager>();
  if (!TimeManager::HasInstance()) world.CreateObject("TimeManager")->AddComponent<TimeManager>();
  if (!AudioManager::HasInstance()) world.CreateObject("AudioManager")->AddComponent<AudioManager>();
  if (!RemoteConfigManager::HasInstance()) world.CreateObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  if (!RemoteFlagsManager::HasInstance()) world.CreateObject("RemoteFlagsManager")->AddComponent<RemoteFlagsManager>();
  // The ad layer: the player first, as the networks show through it; they start loading at once.
  if (!AdvertismentSynthetic::HasInstance()) {
    eng::GameObject* ads = world.CreateObject("Ads");
    ads->AddComponent<HouseAdPlayer>();
    ads->AddComponent<MediationAdNetwork>();
    ads->AddComponent<PrimaryAdNetwork>();
    ads->AddComponent<VideoAdNetwork>();
    ads->AddComponent<AppOpenAdManager>();
    ads->AddComponent<AdvertismentSynthetic>();
  }
  PoolManager::Instance();
  // Fetches the remote configuration, then loads the play scene.
  world.CreateObject("Intro")->AddComponent<Intro>();
}

void BuildMenu(eng::World& world) { BuildPlayScene(world); }

void BuildEventIsland(eng::World& world) { BuildBossFightScene(world); }

}  // namespace

void RegisterGameScenes(eng::World& world) {
  world.RegisterScene(static_cast<int>(SceneIndex::Intro), "Intro", BuildIntro);
  world.RegisterScene(static_cast<int>(SceneIndex::Menu), "Menu", BuildMenu);
  world.RegisterScene(static_cast<int>(SceneIndex::EventIsland), "EventIsland", BuildEventIsland);
}

void BootGame(eng::World& world) {
  RegisterGameScenes(world);
  world.LoadScene(static_cast<int>(SceneIndex::Intro));
}
