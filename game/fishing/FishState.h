#pragma once

// A fish of the school: flocking, swimming to the hook, on the hook, caught this visit.
enum class FishState : int { Idle = 0, Follow = 1, Bitten = 2, Caught = 3 };

const char* FishStateName(FishState s);
