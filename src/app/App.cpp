#include "app/App.h"

namespace hamfall {

int RunApp(int, char**) { return 0; }

} // namespace hamfall
