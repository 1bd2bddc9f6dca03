#include "services/instance_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "services/executable_path.h"
#include "services/win32/wide_text.h"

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

// The name of the event by which the holding process says it holds the guard.
constexpr const wchar_t* HoldingEvent = L"wwanalyzer guard test: the guard is held";

// Run only as the holding process of the case below: takes the guard, says so and waits to be
// ended from outside.
TEST(InstanceGuardOnWindows, DISABLED_HoldTheGuardUntilKilled) {
  const TInstanceGuard guard;
  ASSERT_EQ(guard.Outcome(), TGuardOutcome::Created);
  HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, HoldingEvent);
  ASSERT_NE(held, nullptr);
  SetEvent(held);
  Sleep(INFINITE);
}

TEST(InstanceGuardOnWindows, AnotherProcessIsRefusedUntilTheHolderIsKilled) {
  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, HoldingEvent);
  ASSERT_NE(held, nullptr);
  std::wstring command = L"\"" + WideFromUtf8(ExecutablePath()) +
                         L"\" --gtest_also_run_disabled_tests "
                         L"--gtest_filter=InstanceGuardOnWindows.DISABLED_HoldTheGuardUntilKilled";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION holder{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &holder));
  // Either the holder says it holds the guard, or it ended without.
  const HANDLE either[] = {held, holder.hProcess};
  ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, INFINITE), WAIT_OBJECT_0)
      << "the holding process ended before it held the guard";

  EXPECT_EQ(TInstanceGuard().Outcome(), TGuardOutcome::AlreadyHeld);

  // A kill leaves nothing behind that refuses the next start.
  TerminateProcess(holder.hProcess, 9);
  WaitForSingleObject(holder.hProcess, INFINITE);
  EXPECT_EQ(TInstanceGuard().Outcome(), TGuardOutcome::Created);
  CloseHandle(holder.hThread);
  CloseHandle(holder.hProcess);
  CloseHandle(held);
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
