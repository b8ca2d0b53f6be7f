#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/event/leaderboard/LeaderboardData.h"

// The event's board of seven: the player's bricks of this event against six generated rivals
// whose scores grow with the time since the event began, each at a speed drawn once, up to the
// season's goal. It lives in the "leaderboard" preference; a stored text that is not a board is
// set aside (under "leaderboard.bad", with the reason logged) and a new board made.
class LeaderboardManager : public eng::Component {
 public:
  static constexpr const char* kKey = "leaderboard";
  static constexpr const char* kSetAsideKey = "leaderboard.bad";

  std::vector<std::string> names01, names02, names03;
  float bricksNeededPerDay = 30;
  std::vector<LeaderboardPlayerInfo> listOfPlayers;
  int completedPlayersCount = 0;

  // Listens to the bricks and makes the board when an event runs and none is stored.
  void FakeAwake();
  // Load (or make), update, sort and store.
  void OnLeaderboardPanelOpen();
  void NewLeaderboard(int size);
  void OnPlayerBrickChange();
  void SortLeaderboard();
  void StoreLeaderboard() const;
  // The stored board, or none (set aside when it is not one).
  std::optional<LeaderboardData> GetListOfPlayers() const;
  // After the event: the player's 1-based place, read once, the board deleted; -1 while events
  // run, 0 without a board.
  int GetPlayerRanking() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  LeaderboardPlayerInfo* UserRow();
  bool listening_ = false;
};
