#include "ui/ButtonPause.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonPause::OnButtonPress() {
    // A panel up pauses the game, so the stack check only matters in the moment a panel is
    // swapped for another without resuming; pausing over it then would be wrong as well.
    if (CommandPatterns::Paused() || CommandPatterns::PanelUp()) return;
    CommandPatterns::ShowPanel("PausePanel");
}

}  // namespace hamfall
