#include "ui/FireWithFluffy.h"

namespace hamfall {

// The touch on the dragon fires; the click sound of the base is all this button does.
void FireWithFluffy::OnButtonPress() {}

}  // namespace hamfall
