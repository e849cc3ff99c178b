/*
 * Keeps one shared set of hooks, built on first use.
 */
#include "ui/CommandHooks.h"

namespace hamfall {

CommandHooks& CommandHooks::Current() {
    static CommandHooks hooks;
    return hooks;
}

void CommandHooks::Reset() { Current() = CommandHooks{}; }

}  // namespace hamfall
