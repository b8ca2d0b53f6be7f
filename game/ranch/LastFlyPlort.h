#pragma once
#include "game/ranch/FlyPlort.h"

// A sale plort that stands for a whole bundle of plorts.
class LastFlyPlort : public FlyPlort {
 public:
  int lastCount = 1;

 protected:
  int Count() const override { return lastCount; }
  bool IsBundle() const override { return true; }
};
