/*
 * Removes whichever panel is on top, without checking its name.
 */
#include "ui/ButtonHideAchievements.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonHideAchievements::OnButtonPress() { CommandPatterns::RemovePanel(); }

}  // namespace hamfall
