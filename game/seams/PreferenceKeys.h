#pragma once
#include "game/seams/GameDefine.h"

// Every key the game keeps in the preferences store. Reading a key never written gives the
// default of the read (0, 0.0, empty text) unless noted.
namespace PreferenceKeys {
// Start-up and settings.
inline constexpr const char* IS_NOT_FIRST_OPEN = "IsNotFirstOpen";   // int flag; the save is read only when 1
inline constexpr const char* MUSIC = "Music";                        // int flag
inline constexpr const char* SFX = "Sfx";                            // int flag
inline constexpr const char* APP_OPEN_AD = GameDefine::APP_OPEN_AD;  // int flag
inline constexpr const char* COUNTRY = "Country";                    // text, read with "NO_COUNTRY"
inline constexpr const char* NO_COUNTRY = "NO_COUNTRY";

// Lifetime action counters of the analytics.
inline constexpr const char* GAME_EGG_COUNT = "GAME_EggCount";
inline constexpr const char* GAME_FEED_COUNT = "GAME_FeedCount";
inline constexpr const char* GAME_VACUUM_COUNT = "GAME_VacuumCount";
inline constexpr const char* GAME_SELL_COUNT = "GAME_SellCount";
inline constexpr const char* GAME_ROCK_COUNT = "GAME_RockCount";
inline constexpr const char* GAME_FIREFLY_COUNT = "GAME_FireflyCount";
inline constexpr const char* GAME_MERMAID_COUNT = "GAME_MermaidCount";
inline constexpr const char* GAME_BUNNY_COUNT = "GAME_BunnyCount";
inline constexpr const char* GAME_UNLOCK_TIME = "GAME_UnlockTime";
inline constexpr const char* GAME_REROLL_COUNT = "GAME_RerollCount";
inline constexpr const char* EVENT_SLIMEINVASION = "EVENT_SLIMEINVASION";
inline constexpr const char* SHOP_CLICK = "SHOP_Click";

// Player choices and one-off panels.
inline constexpr const char* AVATAR_ID = GameDefine::AVATAR_ID;                     // int; presence is tested too
inline constexpr const char* CURRENT_OUTFIT = GameDefine::CURRENT_OUTFIT;           // int
inline constexpr const char* DONE_TUTORIAL = "DoneTutorial";                        // int flag
inline constexpr const char* EVENT_PANEL_SHOWED = "EventPanelShowed";               // int flag
inline constexpr const char* EVENT_MISSION_SHOWED = "EventMissionShowed";           // int flag
inline constexpr const char* LOGIN_REWARD_PANEL_SHOWED = "LoginRewardPanelShowed";  // int flag

// Special event.
inline constexpr const char* LAST_DAY_GET_TICKET_BY_AD = GameDefine::LAST_DAY_GET_TICKET_BY_AD;  // text
inline constexpr const char* LEADERBOARD = "leaderboard";  // text (JSON); absent until an event ranks the player
inline constexpr const char* EGG1 = "egg1";                // int
inline constexpr const char* EGG2 = "egg2";                // int
inline constexpr const char* EGG3 = "egg3";                // int

// Daily counters.
inline constexpr const char* LAST_DAY_PLAY = "LastDayPlay";  // text: day stamp of the last rollover
inline constexpr const char* ROCK_IN_DAY = "RockInDay";      // int
inline constexpr const char* FIRST_REROLL = "FirstReroll";   // int flag

// Timers.
inline constexpr const char* FREE_CHEST_CLAIM = GameDefine::FREE_CHEST_CLAIM;        // int flag
inline constexpr const char* LAST_CLAIM_FREE_CHEST_TIME = "LastClaimFreeChestTime";  // text, "O" form
inline constexpr const char* LAST_PLAY_TIME = "LastPlayTime";                        // text, "O" form
}  // namespace PreferenceKeys
