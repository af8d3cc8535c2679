#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ThreadCensus.h"

namespace kktest {

// Fails a test that leaves a thread running after it: everything it started (the game's boot,
// font, sound and save threads, a window's own) must have been joined by its end.
class ThreadsLeftCheck : public testing::EmptyTestEventListener {
  public:
    void OnTestEnd(const testing::TestInfo&) override {
        const std::vector<std::string> left = engine::ThreadCensus::others();
        if (left.empty()) return;
        std::string names;
        for (const std::string& t : left) names += " " + t;
        ADD_FAILURE() << left.size() << " threads still running after the test:" << names;
    }
};

}  // namespace kktest
