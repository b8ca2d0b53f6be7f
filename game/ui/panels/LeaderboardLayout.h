#pragma once
class PlayCanvas;
class LeaderboardManager;
class LeaderboardUI;
class EventRankingRewardUI;

// The board panel in the HUD's leaderboard slot: seven rows and the reward popup of a place.
LeaderboardUI* BuildLeaderboardPanel(PlayCanvas& hud, LeaderboardManager& manager);
// The after-event ranking panel: the final place, its medal and reward, and the take button.
EventRankingRewardUI* BuildRankingPanel(PlayCanvas& hud, LeaderboardManager& manager);
