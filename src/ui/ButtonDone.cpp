/*
 * Removes the top panel on a press, with no check first.
 */
#include "ui/ButtonDone.h"

#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonDone::OnButtonPress() { CommandPatterns::RemovePanel(); }

}  // namespace hamfall
