// Wrong: ui is above game.
#include "game/Spawn.h"
#include "ui/PanelManager.h"
#include "util/Timer.h"
