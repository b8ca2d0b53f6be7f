/*
 * Defines the game's states, player positions, scenes and physics layers as fixed 32-bit numbers,
 * with helpers that turn a layer into an index or a mask.
 */
#pragma once
#include <cstdint>

// The numbers index the name table and are accepted by the record's gameState setter, so a new
// state needs both extended.
enum class GameState : int32_t {
  GenerateData = 0,
  None = 1,
  ReadyPlay = 2,
  Playing = 3,
  Hatch = 4,
  Rock = 5,
  Gift = 6,
  Fish = 7,
  Firefly = 8,
  Rain = 9,
  BossEvent = 10,
  Bunny = 11,
};
const char* GameStateName(GameState s);
bool GameStateFromName(const char* name, GameState& out);

enum class PlayerPosition : int32_t { Base = 0, EventIsland = 1 };
const char* PlayerPositionName(PlayerPosition p);

enum class SceneIndex : int32_t { Intro = 0, Menu = 1, EventIsland = 2 };

// Physics layers of every trigger test and cast.
enum class LayerIngame : int32_t {
  Water = 4,
  Walkable = 6,
  Player = 7,
  Land = 8,
  Shop = 9,
  Farm = 10,
  Slime = 11,
  FarmWall = 12,
  Plort = 13,
  Carrot = 14,
  CarrotMagnet = 15,
  Tornado = 16,
  HarvestPoint = 17,
  GroundPlort = 18,
  Worker = 19,
  Barn = 20,
  HarvestPointWorker = 21,
  TornadoWorker = 22,
  GiftSlime = 23,
  Hook = 24,
  CarrotBullet = 25,
};
constexpr int Layer(LayerIngame l) { return static_cast<int>(l); }
// One bit per layer: Player is 7, giving 128. Masks can be joined with bitwise or.
constexpr uint32_t LayerMask(LayerIngame l) { return 1u << static_cast<int>(l); }
