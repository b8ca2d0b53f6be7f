#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// The bot's hands in the special slimes' minigames: it taps the rock slime, aims the firefly gun
// with the second stick and slides the bunny with swipes, through the automation commands alone,
// and pays for the extra play with rock when it has the price (a video otherwise, when there is
// one).
class BotMinigames {
 public:
  using Exec = std::function<nlohmann::json(const nlohmann::json&)>;
  explicit BotMinigames(Exec exec) : exec_(std::move(exec)) {}

  // Plays the open minigame to its end, the extra play included; false when none is open.
  bool PlayOpen();
  // Extra plays paid (rock or video) and minigames finished, since the start.
  int extraPlays = 0, finished = 0;

 private:
  nlohmann::json Get(const std::string& path);
  void Frames(int n);
  bool Click(const std::string& widget);
  // Plays one round, until the offer shows or the minigame is over; false when it got stuck.
  bool Round(const std::string& game);
  void TapRock();
  void AimFirefly();
  void SwipeBunny();
  void Pointer(float x, float y, bool down, int id);
  Exec exec_;
  bool aiming_ = false, swiping_ = false;
  float swipeX_ = 0;
};
