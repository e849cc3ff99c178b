#pragma once

#include "engine/Installed.h"

namespace hamfall::testing {

/// Installs a test's own implementation of an interface for as long as it lives, then puts
/// back whatever was installed before (the application's, from the test environment).
template <class Interface>
class InstalledForTest {
public:
    explicit InstalledForTest(Interface& implementation)
        : previous(engine::Installed<Interface>::IsInstalled() ? &engine::Installed<Interface>::Get() : nullptr) {
        engine::Installed<Interface>::Install(&implementation);
    }
    InstalledForTest(const InstalledForTest&) = delete;
    InstalledForTest& operator=(const InstalledForTest&) = delete;
    ~InstalledForTest() { engine::Installed<Interface>::Install(previous); }

private:
    Interface* previous;
};

}  // namespace hamfall::testing
