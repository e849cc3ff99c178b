/*
 * Sells back a stolen treasure only while the game manager counts one gone; payment is the shop's
 * part.
 */
#include "progress/ButtonAddLife.h"

#include "game/GameManager.h"
#include "progress/ArrowShopPanel.h"

namespace hamfall {

bool ButtonAddLife::Available() {
    const GameManager* gm = GameManager::GetInstance();
    return gm && gm->GetStolenTreasures() > 0;
}

void ButtonAddLife::Buy(ArrowShopPanel& shop) { shop.AddLife(price); }

}  // namespace hamfall
