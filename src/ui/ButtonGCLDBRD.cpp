#include "ui/ButtonGCLDBRD.h"

namespace hamfall {

// Nothing to open on this platform; the click sound of the base is all.
void ButtonGCLDBRD::OnButtonPress() {}

}  // namespace hamfall
