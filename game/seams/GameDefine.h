/*
 * Gives shared key texts one definition each, inline so that many sources can include them.
 * `PreferenceKeys` reuses some as store keys, so changing such a text loses sight of values saved
 * under the old one. Comparing two with `==` compares pointers, not text.
 */
#pragma once

// Key strings shared by several parts of the game.
namespace GameDefine {
inline constexpr const char* AVATAR_ID = "avatarId";
inline constexpr const char* CURRENT_OUTFIT = "currentOutfit";
inline constexpr const char* FREE_CHEST_CLAIM = "FreeChestClaim";
inline constexpr const char* LAST_DAY_GET_TICKET_BY_AD = "LastDayGetTicketByAd";
inline constexpr const char* APP_OPEN_AD = "AppOpenAd";
inline constexpr const char* GOLDSLIME = "GoldSlime";
inline constexpr const char* MORETICKET = "MoreTicket";
inline constexpr const char* ROCKAGAIN = "RockAgain";
inline constexpr const char* BUNNYAGAIN = "BunnyAgain";
inline constexpr const char* FISHAGAIN = "FishAgain";
inline constexpr const char* FIREFLYAGAIN = "FireflyAgain";
inline constexpr const char* FREECHEST = "FreeChest";
inline constexpr const char* OPENLAND = "OpenLand";
}  // namespace GameDefine
