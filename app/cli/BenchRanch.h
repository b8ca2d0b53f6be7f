#pragma once
#include <cstdint>
#include <memory>
#include <string>

class Session;

// A fully built ranch kept busy: every plot open, every barn's workers hired and running their
// corrals, the other corrals cycling (eggs laid, carrots dropped on its slimes, plorts
// collected), the barns emptied now and then, and the player standing in a market selling.
// Built in memory; the benchmarks run it frame by frame. A scale above 1 adds that many copies
// of the island's corral plots beside it (scale 2: twice the corrals, slimes and plorts). With a
// data folder the save and the preferences are written there.
class BenchRanch {
 public:
  explicit BenchRanch(int scale = 1, std::string dataDir = {});
  ~BenchRanch();
  // One frame of 1/60 s, after the keeper has done its rounds.
  void Frame();
  Session& session() { return *session_; }

  struct Counts {
    int openPlots = 0, corrals = 0, slimes = 0, plorts = 0, objects = 0;
    int byState[7] = {};  // corrals in each FarmState
    int workers = 0;
    int workersByState[7] = {};  // hired workers in each WorkerState
    size_t colliders = 0, bodies = 0, contacts = 0, triggerPairs = 0;
  };
  Counts Count();
  // A hash of every live object's name, activity and world pose and of the random source: two
  // builds that simulate the same ranch frame for frame end with the same digest.
  uint64_t Digest();

  // Microseconds per frame over `frames` frames timed one by one, after `warmup` untimed ones
  // (the pools fill and the corrals spread over their cycle).
  struct Timing {
    long frames = 0;
    double mean = 0, p50 = 0, p95 = 0, max = 0;
  };
  Timing Time(long frames, int warmup = 900);
  // The ranch's size and the timing as lines of text.
  static std::string Report(const Counts& c, const Timing& t, uint64_t digest);

 private:
  void Keep();
  std::unique_ptr<Session> session_;
  long frames_ = 0;
  int stagger_ = 30;  // frames between the corrals' first eggs
};
