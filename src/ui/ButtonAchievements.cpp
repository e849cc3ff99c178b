/*
 * Shows the achievements panel by name, unless the game is paused.
 */
#include "ui/ButtonAchievements.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonAchievements::OnButtonPress() {
    if (CommandPatterns::Paused()) return;
    CommandPatterns::ShowPanel("AchievementsPanel");
}

}  // namespace hamfall
