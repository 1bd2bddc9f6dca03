// The start-up's font configuration reader must never outlive the start-up: an error before the
// window is built leaves it unwaited, and an unjoined thread would end the process.
#include "shell/font_config_warmup.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace ww {
namespace {

// A reading that takes a while, so that a reader left running would be seen unfinished.
struct TSlowRead {
  std::atomic<int> finished = 0;
  void operator()() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ++finished;
  }
};

TEST(FontConfigWarmUp, WaitReturnsOnlyOnceTheReadingIsDoneAndMayBeRepeated) {
  TSlowRead read;
  TFontConfigWarmUp warmUp([&read] { read(); });
  warmUp.Wait();
  EXPECT_EQ(read.finished, 1);
  warmUp.Wait();
  EXPECT_EQ(read.finished, 1);
}

TEST(FontConfigWarmUp, DestructionWaitsForAReadingNobodyWaitedFor) {
  TSlowRead read;
  {
    TFontConfigWarmUp abandoned([&read] { read(); });
  }
  EXPECT_EQ(read.finished, 1);
}

}  // namespace
}  // namespace ww
