#include "ui/ButtonMoreGames.h"

namespace hamfall {

// Nothing to open on this platform; the click sound of the base is all.
void ButtonMoreGames::OnButtonPress() {}

}  // namespace hamfall
