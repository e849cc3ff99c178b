/*
 * Shows the credits panel unless a question is waiting for its answer.
 */
#include "ui/ButtonCredits.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonCredits::OnButtonPress() {
    if (CommandPatterns::QuestionUp()) return;
    CommandPatterns::ShowPanel("CreditsPanel");
}

}  // namespace hamfall
