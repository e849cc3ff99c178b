#include "ui/ButtonGC.h"

namespace hamfall {

// Nothing to open on this platform; the click sound of the base is all.
void ButtonGC::OnButtonPress() {}

}  // namespace hamfall
