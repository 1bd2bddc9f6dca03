#include "services/instance_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace ww {
namespace {

TEST(InstanceGuardOnWindows, TheNamedMutexRefusesASecondGuardUntilTheFirstIsGone) {
  // The program's own name, as Windows sees it in UTF-16: nothing but this guard holds it in
  // the test's own Wine prefix.
  constexpr const wchar_t* ProgramName = L"コナミワイワイワールド ルゼム アナライザ 正式版";
  auto first = std::make_unique<TInstanceGuard>();
  ASSERT_EQ(first->Outcome(), TGuardOutcome::Created) << first->FailureText();
  HANDLE seen = OpenMutexW(SYNCHRONIZE, FALSE, ProgramName);
  EXPECT_NE(seen, nullptr) << "the mutex does not carry the program's name";
  if (seen != nullptr)
    CloseHandle(seen);

  {
    const TInstanceGuard second;
    EXPECT_EQ(second.Outcome(), TGuardOutcome::AlreadyHeld);
    EXPECT_EQ(second.SystemError(), 0);
  }
  // A refused guard lets go of its handle: the first still holds the name alone.
  EXPECT_EQ(TInstanceGuard().Outcome(), TGuardOutcome::AlreadyHeld);

  first->Release();
  EXPECT_EQ(TInstanceGuard().Outcome(), TGuardOutcome::Created);
  first.reset();
}

TEST(InstanceGuardOnWindows, ANameTakenByAnotherKindOfObjectFailsNamingIt) {
  const std::string name = "wwanalyzer guard test: an event squats here";
  HANDLE squatter =
      CreateEventW(nullptr, TRUE, FALSE, L"wwanalyzer guard test: an event squats here");
  ASSERT_NE(squatter, nullptr);

  const TInstanceGuard guard(name);

  EXPECT_EQ(guard.Outcome(), TGuardOutcome::Failed);
  EXPECT_EQ(guard.SystemError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(guard.FailureText().starts_with(name + ": ")) << guard.FailureText();
  EXPECT_NE(guard.FailureText().find("(error 6)"), std::string::npos) << guard.FailureText();
  CloseHandle(squatter);
}

}  // namespace
}  // namespace ww
