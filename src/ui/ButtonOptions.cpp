/*
 * Shows the options panel unless a question is waiting for its answer.
 */
#include "ui/ButtonOptions.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonOptions::OnButtonPress() {
    if (CommandPatterns::QuestionUp()) return;
    CommandPatterns::ShowPanel("OptionsPanel");
}

}  // namespace hamfall
