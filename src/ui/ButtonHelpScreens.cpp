/*
 * Shows the help panel of the main menu unless a question is up.
 */
#include "ui/ButtonHelpScreens.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonHelpScreens::OnButtonPress() {
    if (CommandPatterns::QuestionUp()) return;
    CommandPatterns::ShowPanel("MainMenuHelpPanel");
}

}  // namespace hamfall
