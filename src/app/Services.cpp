#include "app/Services.h"

#include "engine/Installed.h"

namespace hamfall {

void InstallServices() {}

}  // namespace hamfall
