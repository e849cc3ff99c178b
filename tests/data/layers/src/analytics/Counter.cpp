// Wrong: analytics and ads are side by side and may not include each other.
#include "ads/Banner.h"
#include "engine/Clock.h"
