/*
 * Keeps a daily rock count and a reroll mark in the preferences, with no copy in memory. LoadData
 * compares the stored day text with today's and, when they differ, stores today and zeroes both
 * values. The checks never look at the date, so after a day change they answer from the old values
 * until LoadData runs.
 */
#include "game/core/CheckRockInDay.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/format/DateTimeText.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/seams/PreferenceKeys.h"

using eng::Preferences;

std::string CheckRockInDay::LastDayPlay() { return Preferences::GetString(PreferenceKeys::LAST_DAY_PLAY, ""); }
void CheckRockInDay::LastDayPlay(const std::string& value) {
  Preferences::SetString(PreferenceKeys::LAST_DAY_PLAY, value);
}
// Never below 0 whatever the preferences hold (a negative count would give drops without end).
int CheckRockInDay::CountRockInday() { return std::max(0, Preferences::GetInt(PreferenceKeys::ROCK_IN_DAY, 0)); }
void CheckRockInDay::CountRockInday(int value) { Preferences::SetInt(PreferenceKeys::ROCK_IN_DAY, value); }
int CheckRockInDay::FirstReroll() { return Preferences::GetInt(PreferenceKeys::FIRST_REROLL, 0); }
void CheckRockInDay::FirstReroll(int value) { Preferences::SetInt(PreferenceKeys::FIRST_REROLL, value); }

std::string CheckRockInDay::TodayText() {
  // The world's clock wins when a world exists, so the day follows game time there.
  eng::DateTime now = eng::World::HasCurrent() ? eng::World::Current().clock().Now() : eng::DateTime::SystemNow();
  return eng::fmt::DayText(now);
}

void CheckRockInDay::LoadData() {
  std::string today = TodayText();
  // Only equality counts: a clock set back also starts a new day.
  if (today == LastDayPlay()) {
    eng::Log::Info("===> today == last day");
    return;
  }
  eng::Log::Info("===> first play of the day");
  LastDayPlay(today);
  CountRockInday(0);
  FirstReroll(0);
}

bool CheckRockInDay::CheckRockLimit() { return CountRockInday() < kRockDropsPerDay; }
bool CheckRockInDay::CheckFirstRock() { return CountRockInday() == 0; }
// Stops at the largest int instead of wrapping to a negative count.
void CheckRockInDay::PlusRockCount() {
  // The read is clamped, so a stored -5 becomes 1 here.
  const int count = CountRockInday();
  if (count < std::numeric_limits<int>::max()) CountRockInday(count + 1);
}
bool CheckRockInDay::CheckFirstReroll() { return FirstReroll() == 0; }
// Sets the mark instead of adding, so repeated calls leave it at 1.
void CheckRockInDay::PlusReroll() { FirstReroll(1); }
