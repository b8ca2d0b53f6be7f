// The uploader's queue against a hand-answered HTTP client: batches, the bound while the
// collector is away, refused batches, and what is kept when the app goes to the background.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "game/services/AnalyticsUploader.h"

using nlohmann::json;

namespace {
// Storage outlives the world: Open replaces the world, the client and the uploader but leaves the
// storage alone, so a second Open in one test acts as the next run. A request stays under way
// until the test answers it.
struct Uploader : ::testing::Test {
  std::shared_ptr<eng::MemoryStorage> storage = std::make_shared<eng::MemoryStorage>();
  std::unique_ptr<eng::World> world;
  std::shared_ptr<eng::RecordingHttpClient> http;
  AnalyticsUploader* up = nullptr;

  void SetUp() override {
    eng::Storage::Set(storage);
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    Open();
  }
  void Open() {
    // The world owns the component, so the pointer is cleared before the old world goes. The
    // client is built on the new world's queue, which is why answers need a frame to arrive.
    up = nullptr;
    world = std::make_unique<eng::World>();
    http = std::make_shared<eng::RecordingHttpClient>(world->mainThreadShared());
    world->services().Provide<eng::HttpClient>(http);
    world->services().Provide(std::make_shared<eng::ServiceAddress>(eng::ServiceAddress{"http://collector.test/services"}));
    up = world->CreateObject("AnalyticsUploader")->AddComponent<AnalyticsUploader>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0f / 60);
  }
  void Log(int n) {
    // Names restart at E0 on each call, so a name gives the place within one round, not the round.
    for (int i = 0; i < n; ++i) SendAnalytics({"E" + std::to_string(i)});
  }
  json Batch(size_t i) { return json::parse(http->requests()[i].request.body)["events"]; }
  static eng::HttpResponse Status(int s) {
    eng::HttpResponse r;
    r.status = s;
    if (s == 0) r.error = "refused";
    return r;
  }
};
}  // namespace

TEST_F(Uploader, EventsWaitForCompanionsThenGoInBatchesOfAHundredOneAtATime) {
  Log(3);
  Frames(60);  // one second: not yet
  EXPECT_TRUE(http->requests().empty());
  // 121 frames in all, just past two seconds, the wait of a batch that is not full.
  Frames(61);
  ASSERT_EQ(http->requests().size(), 1u);
  EXPECT_EQ(http->requests()[0].request.method, "POST");
  EXPECT_EQ(http->requests()[0].request.url, "http://collector.test/services/analytics");
  EXPECT_TRUE(http->requests()[0].request.background);
  EXPECT_EQ(Batch(0).size(), 3u);
  EXPECT_EQ(Batch(0)[0]["name"], "E0");
  Log(250);
  Frames(5);
  EXPECT_EQ(http->requests().size(), 1u);  // the first batch is still under way
  http->AnswerNext(Status(200));
  Frames(2);
  ASSERT_EQ(http->requests().size(), 2u);
  EXPECT_EQ(Batch(1).size(), 100u);
  http->AnswerNext(Status(200));
  // The 250 split into 100, 100 and 50. Full batches leave as soon as the one before is answered;
  // the last 50 wait out the delay, which 200 frames (3.3 s) cover.
  Frames(2);
  http->AnswerNext(Status(200));
  Frames(200);
  http->AnswerNext(Status(200));
  Frames(2);
  EXPECT_EQ(up->sent(), 253u);
  EXPECT_EQ(up->queued(), 0u);
}

TEST_F(Uploader, UnreachableKeepsTheNewestUpToTheBoundAndARefusedBatchIsDropped) {
  Log(10);
  Frames(121);
  ASSERT_EQ(http->requests().size(), 1u);
  http->AnswerNext(Status(0));
  Frames(2);
  EXPECT_FALSE(up->reachable());
  EXPECT_EQ(up->queued(), 10u);
  // Retried after two seconds, then four: no request in between.
  Frames(100);
  EXPECT_EQ(http->requests().size(), 1u);
  Frames(30);
  ASSERT_EQ(http->requests().size(), 2u);
  // A 503 keeps the batch for a retry, as no answer does; the 400 below discards its batch.
  http->AnswerNext(Status(503));
  Frames(2);
  Log(int(AnalyticsUploader::kMaxQueued));
  EXPECT_EQ(up->queued(), AnalyticsUploader::kMaxQueued);
  EXPECT_EQ(up->dropped(), 10u);  // the oldest went first
  Frames(250);
  ASSERT_EQ(http->requests().size(), 3u);
  EXPECT_EQ(Batch(2)[0]["name"], "E0");  // of the second round
  http->AnswerNext(Status(200));
  Frames(2);
  EXPECT_TRUE(up->reachable());
  ASSERT_EQ(http->requests().size(), 4u);
  // One hundred were sent and this refused hundred is lost: dropped is 10 + 100, and the queue is
  // 200 below the bound.
  http->AnswerNext(Status(400));
  Frames(2);
  EXPECT_EQ(up->dropped(), 110u);
  EXPECT_EQ(up->queued(), AnalyticsUploader::kMaxQueued - 200);
}

TEST_F(Uploader, WhatIsUnsentAtTheBackgroundIsKeptForTheNextRunAndForgottenOnReturn) {
  Log(4);
  world->Pause(true);
  std::string kept, error;
  ASSERT_EQ(storage->Read("AnalyticsQueue.json", kept, error), eng::ReadStatus::Ok);
  EXPECT_EQ(json::parse(kept).size(), 4u);
  // Coming back deletes the file because the events are still in memory; a later start would
  // otherwise send them twice.
  world->Pause(false);
  EXPECT_FALSE(storage->Exists("AnalyticsQueue.json"));
  world->Pause(true);
  world.reset();  // ended while in the background
  Open();
  EXPECT_EQ(up->queued(), 4u);
  EXPECT_FALSE(storage->Exists("AnalyticsQueue.json"));
  Frames(2);
  ASSERT_EQ(http->requests().size(), 1u);  // kept events are sent at once
  EXPECT_EQ(Batch(0).size(), 4u);
}
