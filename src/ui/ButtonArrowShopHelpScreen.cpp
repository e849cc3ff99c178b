/*
 * Shows the arrow shop panel without asking about pause or questions.
 */
#include "ui/ButtonArrowShopHelpScreen.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonArrowShopHelpScreen::OnButtonPress() { CommandPatterns::ShowPanel("ArrowShopPanel"); }

}  // namespace hamfall
