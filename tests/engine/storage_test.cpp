// The data folder and the preferences store under hostile files and concurrent writers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"
#include "engine/platform/StorageWriter.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A fresh directory for one test, removed with all its contents when the test's scope ends, also
// when an ASSERT returns early.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "mirelot_storage_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a
    // zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path = mkdtemp(buf.data()) ? buf.data() : "";
  }
  ~TempFolder() {
    // The overload with an error code does not throw on a file system error, which matters inside
    // a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path operator/(const std::string& name) const { return fs::path(path) / name; }
};

// The status decides what a caller may do next: a missing file can simply be created, while
// something that is there but is no regular file must not be taken for an empty one.
TEST(FolderStorage, ReadTellsAMissingFileFromOneThatCannotBeRead) {
  TempFolder dir;
  eng::FolderStorage storage(dir.path);
  std::ofstream(dir / "file") << "text";
  fs::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);  // nobody writes it: a blocking open would hang
  // The target is not created, so following the link finds nothing. Read says Missing, yet Exists
  // below says the name is taken.
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  struct Case {
    const char* name;
    eng::ReadStatus status;
  };
  for (Case c : {Case{"file", eng::ReadStatus::Ok}, Case{"absent", eng::ReadStatus::Missing},
                 Case{"folder", eng::ReadStatus::NotAFile}, Case{"pipe", eng::ReadStatus::NotAFile},
                 Case{"dangling", eng::ReadStatus::Missing}}) {
    std::string text, error;
    EXPECT_EQ(storage.Read(c.name, text, error), c.status) << c.name << ": " << error;
    EXPECT_EQ(text, c.status == eng::ReadStatus::Ok ? "text" : "") << c.name;
    if (c.status != eng::ReadStatus::Ok) {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
  EXPECT_TRUE(storage.Exists("pipe"));
  EXPECT_TRUE(storage.Exists("dangling"));  // something stands there, even if it leads nowhere
}

TEST(FolderStorage, ConcurrentWritersNeverTearAReadOrFail) {
  TempFolder dir;
  eng::FolderStorage storage(dir.path);
  // Two writers of one name with texts of different lengths; any mix of the two is torn.
  const std::string a(20000, 'a'), b(3000, 'b');
  std::string error;
  // Written before the threads start, so a reader that finds no file has met a real gap and not
  // the beginning.
  ASSERT_TRUE(storage.Write("shared", a, error));
  // Set after both writers have joined, so the reader keeps running for as long as any write can
  // be under way.
  std::atomic<bool> done{false};
  std::atomic<int> failures{0}, torn{0}, reads{0};
  auto writer = [&](const std::string& text) {
    for (int i = 0; i < 300; ++i) {
      std::string e;
      if (!storage.Write("shared", text, e)) ++failures;
    }
  };
  std::thread reader([&] {
    while (!done) {
      std::string text, e;
      // A failed read counts as torn as well: replacing the file must not leave a moment in which
      // it is gone.
      if (storage.Read("shared", text, e) != eng::ReadStatus::Ok || (text != a && text != b)) ++torn;
      ++reads;
    }
  });
  std::thread w1(writer, a), w2(writer, b);
  w1.join();
  w2.join();
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  // No temporary file is left behind.
  int entries = 0;
  // Only the file named shared may remain after 601 writes.
  for (auto& e : fs::directory_iterator(dir.path)) ++entries, (void)e;
  EXPECT_EQ(entries, 1);
}

TEST(FolderStorage, LeftoversOfADeadWriterAreSweptAndALiveOnesAreNot) {
  TempFolder dir;
  // pid 1 never dies; a pid past the kernel's limit was never alive.
  std::ofstream(dir / "SaveData.dat.tmp-1-0") << "in flight";
  std::ofstream(dir / "SaveData.dat.tmp-999999999-3") << "torn";
  // Constructing the storage is what sweeps the folder, so both leftovers have to be in place
  // before this line.
  eng::FolderStorage storage(dir.path);
  EXPECT_TRUE(fs::exists(dir / "SaveData.dat.tmp-1-0"));
  EXPECT_FALSE(fs::exists(dir / "SaveData.dat.tmp-999999999-3"));
}

TEST(StorageSetAside, CopiesAreNumberedAndNeverReplaceAnOlderOne) {
  TempFolder dir;
  auto folder = std::make_shared<eng::FolderStorage>(dir.path);
  auto memory = std::make_shared<eng::MemoryStorage>();
  // The same steps run on a real folder and in memory, so code tested against MemoryStorage meets
  // the same numbering and the same refusals.
  for (eng::StorageBackend* s : {static_cast<eng::StorageBackend*>(folder.get()), static_cast<eng::StorageBackend*>(memory.get())}) {
    std::string error, text;
    ASSERT_TRUE(s->Write("f", "one", error));
    // Without a text the file itself is moved, so its name is free afterwards.
    EXPECT_EQ(eng::Storage::SetAside(*s, "f", std::nullopt, error), "f.bad");
    EXPECT_FALSE(s->Exists("f"));
    ASSERT_TRUE(s->Write("f", "two", error));
    // With a text, that text is saved under the new name. It differs from the content of the file
    // on purpose, to show that the copy holds what was passed in and not a second reading.
    EXPECT_EQ(eng::Storage::SetAside(*s, "f", std::string_view("two as read"), error), "f.bad.1");
    s->Read("f", text, error);
    EXPECT_EQ(text, "two");  // a copy leaves the file in place
    ASSERT_TRUE(s->Write("f", "three", error));
    EXPECT_EQ(eng::Storage::SetAside(*s, "f", std::nullopt, error), "f.bad.2");
    for (auto [name, want] : {std::pair{"f.bad", "one"}, {"f.bad.1", "two as read"}, {"f.bad.2", "three"}}) {
      s->Read(name, text, error);
      EXPECT_EQ(text, want) << name;
    }
    // Both calls refuse a name that is taken, which is what keeps an older copy from being
    // replaced.
    EXPECT_FALSE(s->WriteNew("f.bad", "four", error));
    EXPECT_FALSE(s->RenameNew("f.bad.1", "f.bad", error));
  }
  // A folder or a pipe under the name is moved aside as it is.
  fs::create_directory(dir / "g");
  std::string error;
  // Nothing is read here: a folder has no text, so moving it is the one way to keep it.
  EXPECT_EQ(eng::Storage::SetAside(*folder, "g", std::nullopt, error), "g.bad") << error;
  EXPECT_TRUE(fs::is_directory(dir / "g.bad"));
}

TEST(PreferencesRead, BadEntriesAreDroppedWithAReasonAndTheRestKept) {
  // Deep enough to exhaust the stack of code that calls itself once per level.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* name;
    std::string entry;  // the value of key "bad"
  };
  // The numbers sit just outside their types: 2147483648 is one more than an int32 holds,
  // 18446744073709551615 would turn into -1 if cut to 32 bits, and 1e39 is above the largest
  // float, about 3.4e38.
  const std::vector<Case> cases = {
      {"type that is a number", R"({"type":5,"value":1})"},
      {"type that is an object", R"({"type":{"t":"int"},"value":1})"},
      {"unknown type", R"({"type":"long","value":1})"},
      {"no value", R"({"type":"int"})"},
      {"int that is text", R"({"type":"int","value":"1"})"},
      {"int beyond int32", R"({"type":"int","value":2147483648})"},
      {"int of all bits", R"({"type":"int","value":18446744073709551615})"},
      {"float beyond float", R"({"type":"float","value":1e39})"},
      {"text that is a number", R"({"type":"string","value":3})"},
      {"deeply nested value", R"({"type":"string","value":)" + deep + "}"},
      {"entry that is a list", "[1,2]"},
      {"entry that is null", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bad entry stands between good ones, so a reader that gave up at it would lose Country
    // and Volume.
    std::string text = R"({"IsNotFirstOpen":{"type":"int","value":1},"bad":)" + c.entry +
                       R"(,"Country":{"type":"string","value":"NO"},"Volume":{"type":"float","value":0.5}})";
    auto r = eng::Preferences::Parse(text);
    ASSERT_TRUE(r.parsed);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("\"bad\" dropped"), std::string::npos) << r.problems[0];
    EXPECT_FALSE(r.entries.contains("bad"));
    EXPECT_EQ(r.entries.size(), 3u);
    // What is kept can be written back and read again as it is.
    EXPECT_EQ(eng::Preferences::Parse(r.entries.dump()).entries, r.entries);

    auto store = std::make_shared<eng::MemoryPreferences>(text);
    // Empties the log, so that the lines drained below come from loading this store.
    eng::Log::Drain();
    eng::Preferences::SetBackend(store);
    EXPECT_EQ(eng::Preferences::GetInt("IsNotFirstOpen"), 1);
    EXPECT_EQ(eng::Preferences::GetString("Country"), "NO");
    EXPECT_FLOAT_EQ(eng::Preferences::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(eng::Preferences::GetInt("bad", -1), -1);
    EXPECT_FALSE(eng::Preferences::HasKey("bad"));
    auto log = eng::Log::Drain();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](auto& l) { return l.text.find("\"bad\" dropped") != std::string::npos; }));
    // The next write would leave out the dropped entry for good, so the whole original text is
    // kept aside first.
    ASSERT_EQ(store->setAside().size(), 1u);  // the file as it was, kept
    EXPECT_EQ(store->setAside()[0], text);
  }
  // The backend is global. An in-memory one takes its place, so later tests do not work on this
  // test's store.
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
}

TEST(PreferencesRead, FileThatDoesNotParseIsSetAsideNotOverwritten) {
  TempFolder dir;
  eng::Storage::Set(std::make_shared<eng::FolderStorage>(dir.path));
  // A text cut off in the middle, bytes that are not UTF-8, valid JSON that is a list instead of
  // an object, and an empty file.
  for (const std::string& garbage : {std::string("{\"IsNotFirstOpen\":{\"type\":\"int\",\"val"), std::string("\xff\xfe"),
                                    std::string("[1]"), std::string("")}) {
    std::ofstream(dir / "Preferences.json", std::ios::trunc | std::ios::binary) << garbage;
    eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>());
    EXPECT_FALSE(eng::Preferences::HasKey("IsNotFirstOpen"));
    // The first change writes the store anew; by then the old bytes must already be kept in the
    // .bad file.
    eng::Preferences::SetInt("Music", 1);
    std::ifstream in(dir / "Preferences.json.bad");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
    // Read back straight after SetInt: a FilePreferences made without a queue has written its file
    // by the time the call returns.
    EXPECT_TRUE(eng::Preferences::Parse(std::string((std::istreambuf_iterator<char>(std::ifstream(dir / "Preferences.json").rdbuf())), {})).parsed);
    // Frees the name for the next round, whose copy would otherwise be called .bad.1.
    fs::remove(dir / "Preferences.json.bad");
  }
  // A folder or a pipe under the name is moved aside as it is, and the store written anew.
  fs::remove(dir / "Preferences.json");
  fs::create_directory(dir / "Preferences.json");
  // A file inside shows that the folder was moved with its contents and not deleted or made again.
  std::ofstream(dir / "Preferences.json" / "inside") << "kept";
  eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>());
  // Empty means that writing is allowed: the obstacle could be moved away, unlike in the
  // unreadable store below.
  EXPECT_TRUE(eng::Preferences::WriteBlocked().empty());
  eng::Preferences::SetInt("Music", 1);
  EXPECT_TRUE(fs::exists(dir / "Preferences.json.bad" / "inside"));
  EXPECT_TRUE(fs::is_regular_file(dir / "Preferences.json"));
  fs::remove(dir / "Preferences.json");
  ASSERT_EQ(mkfifo((dir / "Preferences.json").c_str(), 0644), 0);
  eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>());
  eng::Preferences::SetInt("Music", 1);
  // The name .bad is still held by the folder from the step before, so the pipe gets the next
  // number.
  EXPECT_TRUE(fs::is_fifo(dir / "Preferences.json.bad.1"));
  EXPECT_TRUE(fs::is_regular_file(dir / "Preferences.json"));
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
}

// A store that is there but refuses to be read, as a file without read permission.
class UnreadablePreferences final : public eng::PreferencesBackend {
 public:
  // Store reports success and does nothing else, so this count is the sign that a write was tried.
  int stores = 0;
  eng::ReadStatus Load(std::string&, std::string& error) override {
    error = "Permission denied";
    return eng::ReadStatus::Failed;
  }
  bool Store(const std::string&, std::string&) override { return ++stores, true; }
  // Fails like Load does. With the old content neither read nor moved away, any write would
  // destroy it.
  std::optional<std::string> SetAside(std::optional<std::string_view>, std::string& error) override {
    error = "Permission denied";
    return std::nullopt;
  }
};

TEST(PreferencesRead, StoreThatCannotBeReadIsNotWrittenBack) {
  auto store = std::make_shared<UnreadablePreferences>();
  eng::Log::Drain();
  eng::Preferences::SetBackend(store);
  EXPECT_NE(eng::Preferences::WriteBlocked().find("Permission denied"), std::string::npos);
  eng::Preferences::SetInt("Music", 1);
  // DeleteAll is the harshest case: written back, it would wipe settings that were never seen.
  eng::Preferences::DeleteAll();
  EXPECT_EQ(store->stores, 0);
  EXPECT_EQ(eng::Preferences::GetInt("Music", 7), 7);
  auto log = eng::Log::Drain();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](auto& l) { return l.text.find("not written back") != std::string::npos; }));
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
}

}  // namespace

namespace {

// Storage whose writes wait until the test lets them go, so that writes can be caught in flight.
class GatedStorage final : public eng::StorageBackend {
 public:
  // Holds the data behind the gate. Everything but Write goes straight through to it, so a test
  // can look at what has landed while a write is held.
  eng::MemoryStorage inner;
  std::mutex mutex;
  std::condition_variable cv;
  // Stays true once set: after Open, later writes pass without waiting.
  bool open = false;
  // Fails all writes, while the text "refused" fails just its own. Set it before the first write
  // is submitted.
  bool refuse = false;
  int started = 0;  // writes that have begun
  std::thread::id writerThread;
  std::vector<std::string> written;  // in the order they landed
  // Announces the write, then waits at the gate. The wait lets go of the mutex, without which
  // neither Open nor WaitStarted could get in. Tests read the written list and the thread id after
  // Flush or after the writer is gone, when no write is running.
  bool Write(const std::string& n, std::string_view c, std::string& e) override {
    std::unique_lock<std::mutex> lock(mutex);
    ++started;
    cv.notify_all();
    cv.wait(lock, [&] { return open; });
    // Recorded before the refusal is decided, so the list counts failed writes too.
    written.push_back(std::string(c));
    writerThread = std::this_thread::get_id();
    if (c == "refused" || refuse) {
      e = "disk full";
      return false;
    }
    return inner.Write(n, c, e);
  }
  eng::ReadStatus Read(const std::string& n, std::string& c, std::string& e) override { return inner.Read(n, c, e); }
  bool Exists(const std::string& n) override { return inner.Exists(n); }
  bool RenameNew(const std::string& a, const std::string& b, std::string& e) override { return inner.RenameNew(a, b, e); }
  bool WriteNew(const std::string& n, std::string_view c, std::string& e) override { return inner.WriteNew(n, c, e); }
  bool Remove(const std::string& n) override { return inner.Remove(n); }
  std::string FullPath(const std::string& n) const override { return n; }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    cv.notify_all();
  }
  // Returns when the nth write has reached the gate. The count is checked under the mutex, so a
  // write that began before the call is not missed.
  void WaitStarted(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return started >= n; });
  }
  json Stored(const std::string& name) {
    std::string text, error;
    inner.Read(name, text, error);
    // Parsing with exceptions off turns a missing or broken text into a discarded value instead of
    // a throw in the middle of a test.
    return json::parse(text, nullptr, false);
  }
};

// The preferences of a game with a frame: written by a worker through `storage`.
struct FramePreferences {
  std::shared_ptr<GatedStorage> storage = std::make_shared<GatedStorage>();
  eng::World world;
  FramePreferences() {
    // The storage is set first because FilePreferences is given just a file name and finds its
    // storage through this global.
    eng::Storage::Set(storage);
    world.mainThread().SetLockstep(true);
    // Passing the world's queue is what moves the writes to a worker; without one they happen
    // inside the call.
    eng::Preferences::SetBackend(std::make_shared<eng::FilePreferences>("Preferences.json", world.mainThreadShared()));
  }
  ~FramePreferences() {
    // The gate opens first. Replacing the backend waits for writes under way, and with the gate
    // shut it would hang here.
    storage->Open();
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    eng::Storage::Set(std::make_shared<eng::MemoryStorage>());
  }
  // Lets the held writes go once the calling thread is inside `f`, which must wait for them.
  template <class F>
  void OpenWhileIn(F&& f) {
    // The opening has to come from another thread, as the calling one is blocked inside f. The
    // pause gives f time to start waiting; an f that does not wait returns with nothing stored,
    // which the test then sees.
    std::thread opener([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      storage->Open();
    });
    f();
    opener.join();
  }
};

TEST(PreferencesWriter, StoredOffTheFrameThreadNewestTextWinsAndReadsNeverWait) {
  FramePreferences p;
  eng::Preferences::SetInt("Music", 1);  // held at the gate: a write on this thread would never return
  // Makes sure the first text is under way. If it were still queued, the second could replace it
  // and the number of writes below would vary.
  p.storage->WaitStarted(1);
  eng::Preferences::SetInt("Music", 0);
  eng::Preferences::SetString("Country", "NO");
  // Answered from memory while the first write is still held.
  EXPECT_EQ(eng::Preferences::GetInt("Music"), 0);
  // Three changes make three tickets, although the middle text will not be written. A replaced
  // write still counts until its result is known.
  EXPECT_EQ(p.world.mainThread().outside(), 3u) << "a lockstep frame waits for every write";
  p.storage->Open();
  eng::Preferences::Flush();
  EXPECT_NE(p.storage->writerThread, std::this_thread::get_id());
  EXPECT_EQ(p.storage->written.size(), 2u) << "the second text was replaced by the third before it started";
  json stored = p.storage->Stored("Preferences.json");
  EXPECT_EQ(stored["Music"]["value"], 0);
  EXPECT_EQ(stored["Country"]["value"], "NO");
  EXPECT_EQ(p.world.mainThread().outside(), 0u);
}

TEST(PreferencesWriter, AFailedWriteIsLoggedAtTheNextFramesDeliveryStep) {
  FramePreferences p;
  p.storage->refuse = true;
  // The gate is open from the start, so the write fails without delay and what remains to be seen
  // is when the failure is reported.
  p.storage->Open();
  eng::Log::Drain();
  eng::Preferences::SetInt("Music", 1);
  eng::Preferences::Flush();  // written and failed, but the frame has not delivered it yet
  auto failed = [](const std::vector<eng::LogLine>& lines) {
    return std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.text == "Failed to write preferences: disk full"; });
  };
  // Flush waits for the write but does not report it: the log line belongs to the frame's delivery
  // step, so it comes at a fixed point of the frame.
  EXPECT_EQ(failed(eng::Log::Drain()), 0);
  p.world.Frame(1.f / 60);
  EXPECT_EQ(failed(eng::Log::Drain()), 1);
}

// These are the moments after which the process may be stopped or the store is no longer used, so
// a write still queued could be lost.
TEST(PreferencesWriter, QuitGoingToTheBackgroundAndANewStoreWaitForTheWritesUnderWay) {
  struct Case {
    const char* what;
    std::function<void(FramePreferences&)> act;
  };
  const Case cases[] = {
      {"quit", [](FramePreferences& p) { p.world.Quit(); }},
      {"to the background", [](FramePreferences& p) { p.world.Pause(true); }},
      {"another store", [](FramePreferences&) { eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>()); }},
  };
  for (const Case& c : cases) {
    FramePreferences p;
    eng::Preferences::SetInt("IsNotFirstOpen", 1);
    json stored;
    p.OpenWhileIn([&] {
      c.act(p);
      // If the action returned without waiting, the gate would still be shut and nothing would be
      // stored yet.
      stored = p.storage->Stored("Preferences.json");  // read at once, before the writer could catch up
    });
    EXPECT_EQ(stored["IsNotFirstOpen"]["value"], 1) << c.what;
  }
}

TEST(StorageWriter, WritesLandInOrderOnlyTheNewestWaitingTextIsWrittenAndResultsComeBack) {
  auto storage = std::make_shared<GatedStorage>();
  auto frame = std::make_shared<eng::MainThreadQueue>();
  eng::StorageWriter writer(storage, frame);
  uint64_t a = writer.Submit("save", "one");
  // With "one" under way, "two" and "three" wait behind it, and only "three" counts.
  {
    std::unique_lock<std::mutex> lock(storage->mutex);
    // "one" must be held at the gate before the next texts come, or they would replace it too.
    storage->cv.wait(lock, [&] { return storage->started == 1; });
  }
  uint64_t b = writer.Submit("save", "two");
  uint64_t c = writer.Submit("save", "three");
  // Another name has its own place in the queue, so this text does not replace "three". The gated
  // storage refuses it by its content.
  uint64_t d = writer.Submit("other", "refused");
  EXPECT_TRUE(writer.Busy());
  EXPECT_EQ(frame->outside(), 4u);  // a lockstep frame waits for all of them
  storage->Open();
  writer.Flush();
  EXPECT_FALSE(writer.Busy());
  EXPECT_EQ(frame->outside(), 0u);
  EXPECT_EQ(storage->written.front(), "one");
  EXPECT_EQ(storage->written.size(), 3u) << "two is replaced by three before it starts";
  std::string text, error;
  storage->inner.Read("save", text, error);
  EXPECT_EQ(text, "three");
  auto results = writer.TakeResults();
  ASSERT_EQ(results.size(), 4u);
  // All four tickets are answered, in the order they were given. The one for "two" reports success
  // although that text was not written, because the newer text for the same name was.
  EXPECT_EQ(results[0].ticket, a);
  EXPECT_EQ(results[1].ticket, b);
  EXPECT_EQ(results[2].ticket, c);
  EXPECT_EQ(results[3].ticket, d);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(results[i].ok);
  EXPECT_FALSE(results[3].ok);
  EXPECT_EQ(results[3].error, "disk full");
  // Results are handed out once.
  EXPECT_TRUE(writer.TakeResults().empty());
}

TEST(StorageWriter, WithAResultLagALockstepFrameWaitsOnlyAtTheResultsStepAndTakesItThen) {
  auto storage = std::make_shared<GatedStorage>();
  auto frame = std::make_shared<eng::MainThreadQueue>();
  frame->SetLockstep(true, 5);
  // The last argument is the lag: a result is due at the third delivery step after its Submit.
  eng::StorageWriter writer(storage, frame, nullptr, 3);
  eng::Log::Drain();
  uint64_t a = writer.Submit("save", "one");
  // The write is held at the disk; the two delivery steps before its own go on without it.
  frame->Drain();
  frame->Drain();
  // The first two steps must pass without a warning, since the result is not due yet even though
  // the write is stuck.
  for (auto& line : eng::Log::Drain()) EXPECT_NE(line.level, eng::LogLevel::Warning) << line.text;
  storage->Open();
  writer.Flush();
  // A fast disk does not bring the result forward. It appears at the same step whatever the
  // write's speed, so a lockstep run goes the same way each time.
  EXPECT_TRUE(writer.TakeResults().empty()) << "written, but its step has not come";
  frame->Drain();
  auto results = writer.TakeResults();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].ticket, a);
  EXPECT_TRUE(results[0].ok);
  // Finishing (quit, a new store) takes every result at once.
  uint64_t b = writer.Submit("save", "refused");
  writer.Flush();
  EXPECT_TRUE(writer.TakeResults().empty());
  // Passing true skips the wait for the due step, for use when no further steps will come.
  results = writer.TakeResults(true);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].ticket, b);
  EXPECT_FALSE(results[0].ok);
}

TEST(StorageWriter, WritesQueuedAtTheEndAreFinishedBeforeItGoes) {
  auto storage = std::make_shared<GatedStorage>();
  {
    // Works without a frame queue too. The destructor finishes what was submitted, so the gate has
    // to open before the scope ends or the test would hang.
    eng::StorageWriter writer(storage);
    writer.Submit("a", "1");
    writer.Submit("b", "2");
    storage->Open();
  }
  // The two names differ, so neither text replaces the other and both land in the order of their
  // submission.
  EXPECT_EQ(storage->written, (std::vector<std::string>{"1", "2"}));
}

}  // namespace
