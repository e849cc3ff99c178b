#pragma once

#include <vector>

namespace engine {

namespace detail {
/// How to take back every implementation installed so far, one entry per interface.
inline std::vector<void (*)()>& InstalledUninstalls() {
    static std::vector<void (*)()> uninstalls;
    return uninstalls;
}
}  // namespace detail

/// The implementation of an interface that a lower layer needs from a higher one (the panel
/// stack for the day cycle, the ad manager for the command buttons). The application installs
/// one of each at start-up, in one place; until then, and wherever none is installed, the
/// interface's own `Fallback` answers (a type nested in the interface that does nothing and
/// answers "no"), so a lower layer never checks for a missing service.
///
///     struct IPanelStack { struct Fallback; virtual void ShowPanel(...) = 0; ... };
///     engine::Installed<IPanelStack>::Get().ShowPanel("PausePanel");
template <class Interface>
class Installed {
public:
    static Interface& Get() { return current ? *current : Fallback(); }
    /// Installs an implementation that outlives its use (a static of the application); nullptr
    /// goes back to the fallback.
    static void Install(Interface* implementation) {
        [[maybe_unused]] static const bool known = (detail::InstalledUninstalls().push_back(&Uninstall), true);
        current = implementation;
    }
    static bool IsInstalled() { return current != nullptr; }

private:
    static void Uninstall() { current = nullptr; }
    static Interface& Fallback() {
        static typename Interface::Fallback fallback;
        return fallback;
    }
    static inline Interface* current = nullptr;
};

/// Every interface back to its fallback (a fresh process state).
inline void UninstallAll() {
    for (void (*uninstall)() : detail::InstalledUninstalls()) uninstall();
}

}  // namespace engine
