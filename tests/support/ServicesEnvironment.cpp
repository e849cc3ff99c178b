// Every test runs with the application's services installed, as the game does.
#include "app/Services.h"

#include <gtest/gtest.h>

namespace {

class ServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override { hamfall::InstallServices(); }
};

[[maybe_unused]] ::testing::Environment* const kServices = ::testing::AddGlobalTestEnvironment(new ServicesEnvironment);

}  // namespace
