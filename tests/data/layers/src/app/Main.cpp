// Allowed: app is the top and may include every layer.
#include "analytics/Counter.h"
#include "game/Spawn.h"
#include "ui/PanelManager.h"
