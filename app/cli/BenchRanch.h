#pragma once
#include <memory>
#include <string>

class Session;

// A fully built ranch kept busy: every plot open, every corral cycling (eggs laid, carrots
// dropped on its slimes, plorts collected), and the player standing in a market selling.
// Built in memory; the benchmarks run it frame by frame.
class BenchRanch {
 public:
  BenchRanch();
  ~BenchRanch();
  // One frame of 1/60 s, after the keeper has done its rounds.
  void Frame();
  Session& session() { return *session_; }

  struct Counts {
    int openPlots = 0, corrals = 0, slimes = 0, plorts = 0, objects = 0;
    int byState[7] = {};  // corrals in each FarmState
    size_t colliders = 0, bodies = 0, contacts = 0, triggerPairs = 0;
  };
  Counts Count();

 private:
  void Keep();
  std::unique_ptr<Session> session_;
  long frames_ = 0;
};
