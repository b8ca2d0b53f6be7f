#pragma once
#include <string>

// The daily counters: rock drops of the special slimes and fishing, and the first-reroll offer.
// They live in the preferences store and roll over when the play scene starts on a new day.
class CheckRockInDay {
 public:
  static constexpr int kRockDropsPerDay = 50;

  static std::string LastDayPlay();
  static void LastDayPlay(const std::string& value);
  static int CountRockInday();
  static void CountRockInday(int value);
  static int FirstReroll();
  static void FirstReroll(int value);

  // Day rollover: a new day resets both counters and remembers the day.
  static void LoadData();
  static bool CheckRockLimit();
  static bool CheckFirstRock();
  static void PlusRockCount();
  static bool CheckFirstReroll();
  static void PlusReroll();

  // Today's day stamp from the device clock.
  static std::string TodayText();
};
