#include "ui/ButtonOK.h"

namespace hamfall {

void ButtonOK::OnButtonPress() {
    // Off first: the action closes the panel, and a second tap during its slide must not close
    // the one below it.
    buttonEnabled = false;
    if (callbackFn) callbackFn();
}

}  // namespace hamfall
