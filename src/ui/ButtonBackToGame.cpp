/*
 * Removes the top panel on a click, disabling the button first so that a repeated click is
 * refused.
 */
#include "ui/ButtonBackToGame.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonBackToGame::OnButtonPress() {
    if (CommandPatterns::QuestionUp() || !CommandPatterns::Claim(*this)) return;
    buttonEnabled = false;
    CommandPatterns::RemovePanel();
}

}  // namespace hamfall
