/*
 * Checks how HTTP answers get back to game code. A client puts each answer on a MainThreadQueue,
 * and the callback runs when World::Frame drains that queue, ahead of the frame's scripts. The
 * first tests drive the queue directly, the next use a world with its starting offline client and
 * with a recording one, and the fixture tests send real requests through CurlHttpClient to a
 * ServiceHost on the loopback. Those mostly go through Exchange, which has to keep running frames,
 * because without them no callback would ever arrive.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/Http.h"
#include "tests/services/service_host.h"

using namespace eng;
using nlohmann::json;

namespace {

TEST(MainThreadQueue, JobsFromOtherThreadsRunOnlyInDrainInOrderAndMayPostAgain) {
  MainThreadQueue q;
  std::vector<int> ran;
  // The jobs compare against this id to prove that they run on the draining thread, not on the one
  // that posted them.
  std::thread::id drainer = std::this_thread::get_id();
  bool allOnDrainer = true;
  std::thread t([&] {
    for (int i = 0; i < 50; ++i)
      q.Post([&, i] {
        allOnDrainer &= std::this_thread::get_id() == drainer;
        ran.push_back(i);
        if (i == 49) q.Post([&] { ran.push_back(100); });  // posted while draining: same drain
      });
  });
  // Joining first makes the counts below exact: all 50 posts have happened and nothing else can
  // add a job during the checks.
  t.join();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(q.pending(), 50u);
  // 51 is the 50 jobs from the thread plus the one that job 49 posts while the drain is running,
  // so Drain goes on until the queue is empty and counts late arrivals too.
  EXPECT_EQ(q.Drain(), 51u);
  ASSERT_EQ(ran.size(), 51u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
  EXPECT_EQ(ran.back(), 100);
  EXPECT_TRUE(allOnDrainer);
}

TEST(MainThreadQueue, AFailingJobIsLoggedAndTheRestStillRun) {
  MainThreadQueue q;
  int after = 0;
  q.Post([] { throw std::runtime_error("boom"); });
  q.Post([&] { ++after; });
  // The throwing job counts as run, hence 2. If its exception left Drain, the second job would
  // stay in the queue and `after` would remain 0.
  EXPECT_EQ(q.Drain(), 2u);
  EXPECT_EQ(after, 1);
}

TEST(MainThreadQueue, LockstepWaitsForWorkUnderWayBeforeDelivering) {
  MainThreadQueue q;
  q.SetLockstep(true);
  std::atomic<bool> delivered{false};
  // Called before the thread starts, so the drain below is certain to find work under way. Called
  // inside the thread, it could come after Drain had already looked and returned.
  q.BeginOutside();
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The post has to come before EndOutside: once the count drops the waiting drain may go on,
    // and the job must already be in the queue by then.
    q.Post([&] { delivered = true; });
    q.EndOutside();
  });
  q.Drain();
  EXPECT_TRUE(delivered);  // without lockstep this drain would most likely have found nothing
  t.join();
}

// Records in which phase of the frame an answer was seen.
struct Watcher : Component {
  // Both pointers are set by the test after AddComponent and must be set before the first frame,
  // since the updates dereference them unchecked.
  std::vector<std::string>* log = nullptr;
  bool* answered = nullptr;
  void FixedUpdate() override { log->push_back(*answered ? "fixed:after" : "fixed:before"); }
  void Update() override { log->push_back(*answered ? "update:after" : "update:before"); }
};

TEST(MainThreadQueue, WorldDeliversAtItsStepBeforeTheFrameScriptsRun) {
  World w;
  std::vector<std::string> log;
  bool answered = false;
  auto* watcher = w.CreateObject("w")->AddComponent<Watcher>();
  watcher->log = &log;
  watcher->answered = &answered;
  w.Frame(1.0f / 60);
  // Drops whatever the first frame logged, so the comparison below covers the second frame alone.
  log.clear();
  std::thread t([&] { w.mainThread().Post([&] { answered = true; }); });
  t.join();
  EXPECT_FALSE(answered);  // nothing runs until the world's delivery step
  w.Frame(1.0f / 60);
  // One fixed step and one update, both already seeing the answer: delivery comes before either
  // phase.
  EXPECT_EQ(log, (std::vector<std::string>{"fixed:after", "update:after"}));
}

TEST(HttpClient, TheWorldStartsOfflineAndAnswersOnlyAtTheNextFrame) {
  World w;
  HttpResponse got;
  bool called = false;
  w.services().Get<HttpClient>().Get("http://127.0.0.1:1/x", [&](const HttpResponse& r) {
    called = true;
    got = r;
  });
  EXPECT_FALSE(called);  // never inside Send
  EXPECT_FALSE(w.services().Get<ServiceAddress>().online());
  w.Frame(1.0f / 60);
  ASSERT_TRUE(called);
  // Being offline counts as no answer at all, with the reason in `error` rather than in a status.
  EXPECT_FALSE(got.answered());
  EXPECT_NE(got.error.find("offline"), std::string::npos);
}

TEST(HttpClient, RecordingClientKeepsRequestsAndAnswersThroughTheQueue) {
  World w;
  // The client posts to the world's own queue, so its answers arrive in w.Frame. The test keeps
  // its pointer to read the requests and to answer them.
  auto rec = std::make_shared<RecordingHttpClient>(w.mainThreadShared());
  w.services().Provide<HttpClient>(std::shared_ptr<HttpClient>(rec));
  // Fetched after Provide, so that the reference is to the recording client and not to the one the
  // world started with.
  auto& http = w.services().Get<HttpClient>();
  std::vector<int> statuses;
  http.Post("http://h/a", "{\"x\":1}", [&](const HttpResponse& r) { statuses.push_back(r.status); },
            {{"Content-Type", "application/json"}});
  http.Put("http://h/b", "body", [&](const HttpResponse& r) { statuses.push_back(r.status); });
  ASSERT_EQ(rec->requests().size(), 2u);
  EXPECT_EQ(rec->requests()[0].request.method, "POST");
  EXPECT_EQ(rec->requests()[0].request.body, "{\"x\":1}");
  EXPECT_EQ(rec->requests()[0].request.headers[0].first, "Content-Type");
  EXPECT_EQ(rec->requests()[1].request.method, "PUT");
  EXPECT_EQ(rec->unanswered(), 2u);

  HttpResponse second;
  second.status = 201;
  // Index 1 is the PUT, answered before the POST at index 0: answers may come in another order
  // than the requests. Marking it answered is immediate, but the callback still waits for a frame.
  EXPECT_TRUE(rec->Answer(1, second));
  EXPECT_FALSE(rec->Answer(1, second));  // once only
  EXPECT_TRUE(statuses.empty());
  w.Frame(1.0f / 60);
  EXPECT_EQ(statuses, (std::vector<int>{201}));
  HttpResponse first;
  first.status = 500;
  // Takes the request that is still open, the POST. With nothing left open, the second call
  // returns false.
  EXPECT_TRUE(rec->AnswerNext(first));
  EXPECT_FALSE(rec->AnswerNext(first));
  w.Frame(1.0f / 60);
  EXPECT_EQ(statuses, (std::vector<int>{201, 500}));
}

TEST(HttpClient, JoinUrlAndHeaderLookup) {
  // The two slashes at the seam become one here, and the missing one is added in the next line.
  EXPECT_EQ(JoinUrl("http://h/services/", "/remote-config"), "http://h/services/remote-config");
  EXPECT_EQ(JoinUrl("http://h/services", "geoip"), "http://h/services/geoip");
  HttpResponse r;
  r.headers = {{"etag", "\"abc\""}};
  // The lookup ignores case, and the quotes are part of the tag's value. A header that is absent
  // reads as empty text.
  EXPECT_EQ(r.Header("ETag"), "\"abc\"");
  EXPECT_EQ(r.Header("missing"), "");
}

// Runs frames until `done` or a generous outer bound; returns whether it finished.
template <class F>
bool FramesUntil(World& w, F done, int frames = 600) {
  // The real sleep gives a transfer on another thread time to finish; frames alone would race
  // through the bound. 600 sleeps of 5 ms allow at least 3 seconds. The second check avoids a
  // sleep once the answer is in.
  for (int i = 0; i < frames && !done(); ++i) {
    w.Frame(1.0f / 60);
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// A listener that takes connections and never answers.
struct SilentListener {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  std::string url;
  SilentListener() {
    // The port stays 0 from the zeroed struct, so the system picks a free one; getsockname then
    // writes it into `a` for the URL.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Listening is enough without accept: the system completes the connection by itself, so a
    // client connects and then waits for an answer that never comes.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      ADD_FAILURE() << "no listener";
    url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
  }
  ~SilentListener() { close(fd); }
};

class CurlAgainstHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("mirelot-http-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    host_ = std::make_unique<ServiceHost>(dir_);
    host_->Write(host_->config, R"({"maxBrick": 99})");
    host_->Write(host_->flags, R"({"appOpenAd": true})");
    ASSERT_TRUE(host_->Start());
    http_ = std::make_shared<CurlHttpClient>(w_.mainThreadShared());
  }
  void TearDown() override {
    // The client goes first, then the host, then the folder the host was given, so that none is
    // removed while its user still exists.
    http_.reset();
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Turns the asynchronous Send into a plain call by running frames until the callback has set
  // `done`. It also checks for each request that the callback comes on the test's thread and not
  // before a frame.
  HttpResponse Exchange(HttpRequest req) {
    HttpResponse got;
    bool done = false;
    std::thread::id main = std::this_thread::get_id();
    http_->Send(std::move(req), [&](const HttpResponse& r) {
      EXPECT_EQ(std::this_thread::get_id(), main);
      got = r;
      done = true;
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(FramesUntil(w_, [&] { return done; }));
    return got;
  }

  World w_;
  std::filesystem::path dir_;
  std::unique_ptr<ServiceHost> host_;
  std::shared_ptr<CurlHttpClient> http_;
};

TEST_F(CurlAgainstHost, GetWithEtagThen304AndAPostedBatchLandsInTheFile) {
  // The braces fill the request in order: method, URL, headers, body and time limit.
  HttpResponse first = Exchange({"GET", JoinUrl(host_->url, "remote-config"), {}, {}, 5});
  ASSERT_EQ(first.status, 200) << first.error;
  EXPECT_EQ(json::parse(first.body)["maxBrick"], 99);
  std::string etag = first.Header("ETag");
  ASSERT_FALSE(etag.empty());

  HttpResponse again = Exchange({"GET", JoinUrl(host_->url, "remote-config"), {{"If-None-Match", etag}}, {}, 5});
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());

  host_->Write(host_->config, R"({"maxBrick": 100})");  // an edit shows at the next fetch
  // The old tag no longer matches the edited document, so the full body comes with 200 and a new
  // tag instead of another 304.
  HttpResponse edited = Exchange({"GET", JoinUrl(host_->url, "remote-config"), {{"If-None-Match", etag}}, {}, 5});
  EXPECT_EQ(edited.status, 200);
  EXPECT_NE(edited.Header("etag"), etag);

  std::string batch = R"({"events":[{"name":"level_up","params":{"level":2}},{"name":"buy"}]})";
  HttpResponse posted =
      Exchange({"POST", JoinUrl(host_->url, "analytics"), {{"Content-Type", "application/json"}}, batch, 5});
  EXPECT_EQ(posted.status, 200) << posted.body;
  auto lines = host_->AnalyticsLines();
  // The batch of two events becomes two lines, one JSON object each, in the order sent.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["name"], "level_up");
  EXPECT_EQ(json::parse(lines[0])["params"]["level"], 2);
  EXPECT_EQ(json::parse(lines[1])["name"], "buy");
}

TEST_F(CurlAgainstHost, ErrorStatusesComeBackWithTheirBodies) {
  struct Case {
    HttpRequest req;
    int status;
  };
  std::vector<Case> cases = {
      {{"PUT", JoinUrl(host_->url, "remote-config"), {}, "{}", 5}, 405},
      {{"GET", JoinUrl(host_->url, "nothing-here"), {}, {}, 5}, 404},
      {{"POST", JoinUrl(host_->url, "analytics"), {{"Content-Type", "application/json"}}, "not json", 5}, 400},
      {{"POST", JoinUrl(host_->url, "analytics"), {{"Content-Type", "application/json"}}, R"({"events":[{"noName":1}]})", 5}, 400},
      // Only JSON is taken: a page of another site could post a form or plain text.
      {{"POST", JoinUrl(host_->url, "analytics"), {}, R"({"events":[{"name":"x"}]})", 5}, 415},
  };
  for (auto& c : cases) {
    HttpResponse r = Exchange(c.req);
    EXPECT_EQ(r.status, c.status) << c.req.method << " " << c.req.url;
    // An error status is still an answer: answered() is true and only ok() is false, unlike a
    // refused connection.
    EXPECT_TRUE(r.answered());
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.body.empty());
  }
  // Not one of the refused posts left a line, not even the last, whose body alone would have been
  // valid.
  EXPECT_TRUE(host_->AnalyticsLines().empty());
}

TEST_F(CurlAgainstHost, GeoIpAnswersTheCountryRecordOfTheCallerOrTheAskedAddress) {
  struct Case {
    std::string query, status, countryCode;
    int http;
  } cases[] = {
      {"", "success", "DE", 200},  // the caller, on the loopback
      {"?ip=203.0.113.40", "success", "VN", 200},
      {"?ip=198.51.100.1", "success", "US", 200},
      {"?ip=8.8.8.8", "fail", "", 200},
      {"?ip=300.1.1.1", "fail", "", 400},
  };
  for (auto& c : cases) {
    HttpResponse r = Exchange({"GET", JoinUrl(host_->url, "geoip" + c.query), {}, {}, 5});
    ASSERT_EQ(r.status, c.http) << c.query;
    json j = json::parse(r.body);
    EXPECT_EQ(j["status"], c.status) << c.query;
    if (!c.countryCode.empty()) {
      EXPECT_EQ(j["countryCode"], c.countryCode) << c.query;
      EXPECT_TRUE(j["country"].is_string() && j["continent"].is_string() && j["city"].is_string());
    }
  }
}

TEST_F(CurlAgainstHost, RefusedSilentAndStoppedServersGiveNoAnswerWithAReason) {
  SilentListener silent;
  // The limit of 0.3 has to end this request, since the listener never will.
  HttpResponse slow = Exchange({"GET", silent.url, {}, {}, 0.3});
  EXPECT_EQ(slow.status, 0);
  EXPECT_FALSE(slow.error.empty());

  std::string url = JoinUrl(host_->url, "remote-config");
  host_->Stop();
  HttpResponse gone = Exchange({"GET", url, {}, {}, 2});
  EXPECT_FALSE(gone.answered());
  EXPECT_FALSE(gone.error.empty());

  HttpResponse notHttp = Exchange({"GET", "file:///etc/passwd", {}, {}, 2});
  EXPECT_FALSE(notHttp.answered());  // only http and https are fetched
  EXPECT_TRUE(notHttp.body.empty());
}

TEST_F(CurlAgainstHost, ClientGoingAwayWithRequestsUnderWayIsSafe) {
  bool called = false;
  SilentListener silent;
  http_->Get(silent.url, [&](const HttpResponse&) { called = true; });
  http_.reset();
  // Destroying the client must also take back its count of outside work; a count left above 0
  // would make a lockstep drain wait for an answer nobody will post.
  EXPECT_EQ(w_.mainThread().outside(), 0u);  // a lockstep drain would not wait for it
  w_.Frame(1.0f / 60);
  EXPECT_FALSE(called);
}

}  // namespace
