#pragma once

namespace engine {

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
    static void Install(Interface* implementation) { current = implementation; }
    static bool IsInstalled() { return current != nullptr; }

private:
    static Interface& Fallback() {
        static typename Interface::Fallback fallback;
        return fallback;
    }
    static inline Interface* current = nullptr;
};

}  // namespace engine
