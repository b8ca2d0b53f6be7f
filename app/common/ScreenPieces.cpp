/*
 * Copies the position of each coin and rock found in the world whose Flying() is true; a coin
 * brings its own scale, a rock gets 1.
 */
#include "app/common/ScreenPieces.h"

#include "game/ranch/FlyingCoin.h"
#include "game/ranch/FlyingRockUI.h"

std::vector<ScreenPiece> ScreenPieces(const eng::World& world) {
  std::vector<ScreenPiece> out;
  for (const FlyingCoin* c : world.FindObjectsOfType<FlyingCoin>())
    if (c->Flying()) out.push_back({ScreenPiece::Coin, c->position.x, c->position.y, c->scale});
  for (const FlyingRockUI* r : world.FindObjectsOfType<FlyingRockUI>())
    if (r->Flying()) out.push_back({ScreenPiece::Gem, r->position.x, r->position.y, 1});
  return out;
}
