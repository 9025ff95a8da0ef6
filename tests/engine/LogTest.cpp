#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

namespace {

// While stderr is pointed at /dev/null (as the sound device does while its
// libraries probe for hardware on another thread), the game's own lines must
// still reach the terminal. Run in a fresh process, so the log starts there.
TEST(LogTest, LinesStillReachStderrWhileItIsMutedForAWhile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Log::KeepStderr();
            std::fflush(stderr);
            const int saved = dup(2);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            Log::Info("heard while muted");
            std::fprintf(stderr, "muted chatter\n");
            std::fflush(stderr);
            dup2(saved, 2);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "heard while muted");
}

}  // namespace
