#pragma once

#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace hamfall::testing {

/// A fresh, empty world for every test, with the log kept off the console (tests that expect
/// lines capture them).
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Log::SetEchoToStderr(true);
    }
};

}  // namespace hamfall::testing
