// Every test runs with the application's services installed and its panels registered, as the game does.
#include "app/Scenes.h"
#include "app/Services.h"

#include <gtest/gtest.h>

namespace {

class ServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        hamfall::InstallServices();
        hamfall::RegisterPanelCatalogue();
    }
};

[[maybe_unused]] ::testing::Environment* const kServices = ::testing::AddGlobalTestEnvironment(new ServicesEnvironment);

}  // namespace
