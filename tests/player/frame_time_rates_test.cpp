#include <functional>
#include <string>

#include "game/player/CharacterBoy.h"
#include "game/ranch/CloudCarrot.h"
#include "game/ranch/Land.h"
#include "game/ranch/Worker.h"
#include "tests/player/play_fixture.h"

namespace {

using FrameTimeRates = PlayScene;

// Repeated actions keep their rate however long the frames are: a phone that draws eight frames
// a second feeds, tosses, rains and pays for land as fast as one that draws sixty.
TEST_F(FrameTimeRates, RepeatedActionsCountTheSameAtShortAndLongFrames) {
  // A worker with a gun and no corral: it only shoots.
  eng::GameObject* workerObj = w().CreateObject("Test Worker");
  auto* worker = workerObj->AddComponent<Worker>();
  worker->gun.Reset(w().CreateObject("Gun", &workerObj->transform)->AddComponent<Gun>());
  eng::GameObject* cloudObj = w().CreateObject("Test Cloud");
  auto* cloud = cloudObj->AddComponent<CloudCarrot>();
  cloudObj->SetActive(false);
  Frames(2);

  Land* plot = LandById("20/0");
  ASSERT_NE(plot, nullptr);

  struct Action {
    std::string name;
    double seconds;
    std::function<void()> start, stop;
    std::function<double()> count;
  };
  const Action actions[] = {
      {"the player's carrot stream", 1.0, [&] { player->Shot(); }, [&] { player->Walk(); },
       [&] { return double(player->carrotsSpawned); }},
      {"the player's toss of four", 0.25, [&] { player->Toss(), player->TossCarrot(); }, [&] { player->Walk(); },
       [&] { return double(player->carrotsSpawned); }},
      {"a barn worker's carrot stream", 1.0,
       [&] {
         worker->workerState = WorkerState::None;
         worker->Shot();
       },
       [&] {
         worker->StopAllSequences();
         worker->gun->gameObject().SetActive(false);
       },
       [&] { return double(worker->carrotsSpawned); }},
      {"a rain cloud's carrots", 2.0, [&] { cloudObj->SetActive(true); }, [&] { cloudObj->SetActive(false); },
       [&] { return double(cloud->carrotsDropped); }},
      {"the coins drained into a plot", 1.0,
       [&] {
         plot->basePrice = plot->landInfo->landIndex.currentPrice = 1e6;
         gm->playerCoin = 1e6;
         collision->land.Reset(plot);
         collision->GetLandByCoin();
       },
       [&] { collision->StopGetLandByCoin(); }, [&] { return double(-gm->playerCoin); }},
  };
  const float frames[] = {1 / 60.f, 1 / 20.f, 1 / 8.f};
  for (const Action& a : actions) {
    double atSixty = 0;
    for (float dt : frames) {
      SCOPED_TRACE(a.name + " at frames of " + std::to_string(dt) + " s");
      Frames(2);
      a.start();
      const double before = a.count();
      for (int i = 0; i < int(a.seconds / dt + 0.5); ++i) s->Step(dt);
      const double done = a.count() - before;
      a.stop();
      if (dt == frames[0]) {
        atSixty = done;
        EXPECT_GE(done, 3);
      } else {
        // One step of the action either way: where the last due step falls against the last frame.
        EXPECT_NEAR(done, atSixty, std::max(1.0, atSixty * 0.04));
      }
    }
  }
}

}  // namespace
