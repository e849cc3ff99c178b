/*
 * Passes a press of the button on to the listeners of `onClick`.
 */
#include "ui/GenericButton.h"

namespace hamfall {

void GenericButton::OnButtonPress() { onClick.Invoke(); }

}  // namespace hamfall
