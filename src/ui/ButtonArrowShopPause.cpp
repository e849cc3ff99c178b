/*
 * Shows the arrow shop panel unless a question is waiting for its answer.
 */
#include "ui/ButtonArrowShopPause.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonArrowShopPause::OnButtonPress() {
    if (CommandPatterns::QuestionUp()) return;
    CommandPatterns::ShowPanel("ArrowShopPanel");
}

}  // namespace hamfall
