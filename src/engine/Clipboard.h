#pragma once

#include <string>

namespace engine {

/// The system clipboard where a window runs; without one (headless runs, tests) a text kept in
/// this process, so what was copied can still be read back.
class Clipboard {
public:
    /// Puts `text` on the clipboard; false with a log line when the desktop refuses it (the
    /// process keeps its own copy all the same).
    static bool SetText(const std::string& text);
    /// The clipboard's text; the process's own copy when no window runs.
    static std::string GetText();
    /// Forgets the process's copy (a fresh process, for tests).
    static void Reset();
};

}  // namespace engine
