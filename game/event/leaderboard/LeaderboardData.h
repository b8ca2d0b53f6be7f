#pragma once
#include <optional>
#include <string>
#include <vector>

// One row of the event board: the player's or a generated rival's.
struct LeaderboardPlayerInfo {
  bool isUser = false;
  int avatarId = 0;
  std::string playerName;
  float score = 0;
  std::string timeCompleted;  // when the row reached the goal; the minimum date-time before that
  float earnSpeedPerDay = 0;
};

// The board as stored in the "leaderboard" preference.
struct LeaderboardData {
  std::vector<LeaderboardPlayerInfo> listOfPlayers;

  // {"listOfPlayers":[{"isUser":..,"avatarId":..,"playerName":..,"score":..,"timeCompleted":..,
  // "earnSpeedPerDay":..}, ...]}, the members in that order.
  std::string ToJsonText() const;
  // A stored board, or none with the reason it cannot be one: it is no JSON object of that form,
  // it holds more rows than a board has, a number is negative or not finite, a time does not
  // read, or no row (or more than one) is the player's.
  static std::optional<LeaderboardData> FromJsonText(const std::string& text, std::string& why);
};

inline constexpr size_t kLeaderboardRows = 7;
