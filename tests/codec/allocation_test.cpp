// Counts heap allocations around the path of a valid password: analysing or fabricating
// one must not touch the heap. Replacing the global allocation functions in this file
// counts every allocation in the test program.

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "codec/analysis.h"
#include "codec/fabrication.h"
#include "codec/layout.h"
#include "codec_test_data.h"

namespace {
// Atomic because operator new can run on several threads at once. The constant initialiser makes
// it ready before any static constructor allocates.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would read here as out of memory, so a size of 0 asks for 1
  // byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Forwards so that an array allocation is counted once, by the scalar form.
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace ww {
namespace {

long AllocationsDuring(auto&& step) {
  const long before = allocations.load();
  step();
  return allocations.load() - before;
}

// Guards the zero checks below, which would also pass if nothing were counted. 64 characters
// exceed the inline buffer of the usual std::string implementations.
TEST(Allocation, CounterSeesAnAllocation) {
  std::string longText;
  EXPECT_GT(AllocationsDuring([&] { longText.assign(64, 'x'); }), 0);
}

TEST(Allocation, ValidPasswordPathsStayOffTheHeap) {
  const TPasswordData biggest = testing::AllFlags(1023);  // checksum 179, three digits
  for (int e = 1; e <= 4; ++e) {
    SCOPED_TRACE(e);
    TPasswordData data = biggest;
    data.ENCRYPTION = e;
    const TRandom15 random = [] { return 0; };
    // Built before counting starts: 14 double-byte letters take 28 bytes, too many for a usual
    // inline buffer.
    const std::string text(FabricatePassword(data, random).PasswordText.View());

    TFabrication made;
    EXPECT_EQ(AllocationsDuring([&] { made = FabricatePassword(data, random); }), 0);
    EXPECT_EQ(made.CheckSumValue, 179);

    TPasswordData decoded;
    // The three characters of "179" fit the inline buffer, so the assignment below costs no
    // allocation.
    std::string checkSum;
    EXPECT_EQ(AllocationsDuring([&] {
                const TTextCheck check = CheckPasswordText(text);
                const TAnalysisResult result = ChooseVariant(check.Code);
                decoded = DecodePassword(check.Code, result.Encryption);
                checkSum = CheckSumText(result);
              }),
              0);
    EXPECT_EQ(checkSum, "179");
    EXPECT_EQ(decoded.BULLET, 1023);
  }
}

}  // namespace
}  // namespace ww
