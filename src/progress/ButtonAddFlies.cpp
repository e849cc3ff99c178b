#include "progress/ButtonAddFlies.h"

#include "game/DayNumbers.h"
#include "game/GameManager.h"
#include "progress/ArrowShopPanel.h"

namespace hamfall {

namespace {
// The day the dragon first eats flies.
constexpr int kFirstDragonDay = 3;
}  // namespace

bool ButtonAddFlies::Available() {
    // The dragon eats flies from the fourth day up to the final battle, which it sits out.
    const GameManager* gm = GameManager::GetInstance();
    return gm && gm->GetDayCount() >= kFirstDragonDay && gm->GetDayCount() < kFinalDay;
}

void ButtonAddFlies::Buy(ArrowShopPanel& shop) { shop.AddSomeFlies(price); }

}  // namespace hamfall
