#include <gtest/gtest.h>

#include "support/TestWatchdog.h"
#include "support/ThreadsLeftCheck.h"

#if defined(KK_HAS_WINDOW) && __has_include("frontend/window/SessionBus.h")
#include "frontend/window/SessionBus.h"
#define KK_SETTLE_SESSION_BUS 1
#endif

int main(int argc, char** argv) {
    // Both before any thread: the watchdog is forked, and the bus address is an environment
    // variable the window tests' SDL reads.
    kktest::TestWatchdog::start();
#ifdef KK_SETTLE_SESSION_BUS
    SessionBus::settleAddress();
#endif
    testing::InitGoogleTest(&argc, argv);
    // After the result printer: a test's end is heard by the listeners last to first, so a
    // failure of the check is printed with the test.
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new kktest::TestWatchdog);
    listeners.Append(new kktest::ThreadsLeftCheck);
    return RUN_ALL_TESTS();
}
