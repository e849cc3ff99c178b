/*
 * A living Fluffy takes the request and the passed object stays untouched; otherwise that object
 * is switched.
 */
#include "app/DragonPresenceService.h"

#include "combat/Fluffy.h"

namespace hamfall {

void DragonPresenceService::ShowDragon(engine::GameObject& cheerleader, bool shown) {
    if (Fluffy* dragon = Fluffy::GetInstance())
        dragon->Show(shown);
    else
        cheerleader.SetActive(shown);
}

}  // namespace hamfall
