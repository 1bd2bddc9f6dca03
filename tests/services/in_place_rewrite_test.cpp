#include "services/in_place_rewrite.h"

#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/file_descriptor.h"
#include "services/settings_document.h"
#include "services_test_support.h"

namespace ww {
namespace {

// Two saves of one settings file, the second shorter and the first longer than the other: a
// torn file shows as a second [NOTES] section, a stray tail or a cut line.
const std::string Long =
    "[POSITION]\r\nFORM_X=306\r\n\r\n[ANALYSIS]\r\nBULLET=111\r\n\r\n"
    "[NOTES]\r\nTEXT=" +
    std::string(1500, 'l') + "\r\n\r\n";
const std::string Short =
    "[POSITION]\r\nFORM_X=42\r\n\r\n[ANALYSIS]\r\nBULLET=222\r\n\r\n"
    "[NOTES]\r\nTEXT=short\r\n\r\n";

// What a start reads from the bytes: the document's own whole text.
std::string Loaded(const std::string& bytes) {
  TSettingsDocument document;
  document.SetText(bytes);
  return document.Text();
}

// Which of the two saves the file loads as: "old", "new" or "torn".
std::string LoadsAs(const std::string& bytes, const std::string& old, const std::string& now) {
  const std::string loaded = Loaded(bytes);
  return loaded == Loaded(old) ? "old" : loaded == Loaded(now) ? "new" : "torn";
}

std::error_code Rewrite(const std::string& path, const std::string& bytes) {
  const TFileDescriptor fd(open(path.c_str(), O_WRONLY | O_CLOEXEC));
  return RewriteInPlace(fd.get(), bytes);
}

TEST(RewriteInPlace, EndsWithExactlyTheNewBytesLongerOrShorter) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string path = folder / "wwanalyzer.ini";
  for (const auto& [old, now] : {std::pair{Long, Short}, std::pair{Short, Long}}) {
    test::WriteFileBytes(path, old);
    EXPECT_FALSE(Rewrite(path, now));
    EXPECT_EQ(test::ReadFileBytes(path), now);
  }
}

// The process ends before each step in turn: the file loads as the old or the new values, and
// the next save leaves exactly its own bytes.
TEST(RewriteInPlace, KilledBeforeAnyStepLoadsAsOldOrNewAndTheNextSaveIsClean) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string path = folder / "wwanalyzer.ini";
  const TRewriteStep steps[] = {TRewriteStep::Reserve, TRewriteStep::Write, TRewriteStep::Sync,
                                TRewriteStep::Cut, TRewriteStep::SyncCut};
  for (const auto& [old, now] : {std::pair{Long, Short}, std::pair{Short, Long}}) {
    for (const TRewriteStep step : steps) {
      SCOPED_TRACE(std::string(old.size() > now.size() ? "shorter" : "longer") + " text, step " +
                   std::to_string(static_cast<int>(step)));
      test::WriteFileBytes(path, old);
      const int result = test::RunInChild([&] {
        SetRewriteStepObserver([step](TRewriteStep at) {
          if (at == step)
            _exit(0);
        });
        Rewrite(path, now);
        return 0;
      });
      ASSERT_EQ(result, 0);
      const std::string left = test::ReadFileBytes(path);
      EXPECT_NE(LoadsAs(left, old, now), "torn") << left;
      EXPECT_EQ(LoadsAs(left, old, now), step <= TRewriteStep::Write ? "old" : "new");

      const std::string next = Loaded(left);  // the next start saves what it read
      EXPECT_FALSE(Rewrite(path, next));
      EXPECT_EQ(test::ReadFileBytes(path), next) << "stale bytes stayed";
    }
  }
}

// A full disk (a file size limit makes the kernel refuse the space) leaves the old file whole.
TEST(RewriteInPlace, NoSpaceForTheLongerTextLeavesTheOldFileWhole) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string path = folder / "wwanalyzer.ini";
  test::WriteFileBytes(path, Short);
  const int result = test::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{Short.size() + 100, Short.size() + 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return 10;
    return Rewrite(path, Long) == std::errc::file_too_large ? 0 : 11;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(test::ReadFileBytes(path), Short);
}

// SIGKILL at whatever moment it lands while saves follow each other: never a torn file. The
// saver announces each step on a pipe and the kill follows a varying number of announcements,
// so that the kills fall into every step in turn rather than mostly between saves.
TEST(RewriteInPlace, KillLoopLeavesNoTornFile) {
  constexpr int Kills = 200;
  // Memory-backed where there is such a folder: the syncs then cost nothing and the loop stays
  // well under a second.
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser,
                           access("/dev/shm", W_OK) == 0 ? "/dev/shm" : ""};
  const std::string path = folder / "wwanalyzer.ini";
  test::WriteFileBytes(path, Long);
  int counts[3] = {0, 0, 0};  // old, new, torn: whichever save was last whole
  for (int kill = 0; kill < Kills; ++kill) {
    int announce[2];
    ASSERT_EQ(pipe2(announce, O_CLOEXEC), 0);
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      close(announce[0]);
      SetRewriteStepObserver([&](TRewriteStep) {
        if (write(announce[1], "s", 1) != 1)
          _exit(1);
      });
      for (int save = 0;; ++save)
        Rewrite(path, save % 2 == 0 ? Short : Long);
    }
    close(announce[1]);
    char seen[8];
    const std::size_t wanted = 1 + static_cast<std::size_t>(kill % 7);
    std::size_t got = 0;
    while (got < wanted) {
      const ssize_t n = read(announce[0], seen, wanted - got);
      if (n <= 0)
        break;
      got += static_cast<std::size_t>(n);
    }
    ::kill(saver, SIGKILL);
    int status = 0;
    waitpid(saver, &status, 0);
    close(announce[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string left = test::ReadFileBytes(path);
    const std::string as = LoadsAs(left, Long, Short);
    ++counts[as == "old" ? 0 : as == "new" ? 1 : 2];
    EXPECT_NE(as, "torn") << "kill " << kill << ":\n" << left;
    if (as == "torn")
      break;
  }
  std::cout << "kills: " << Kills << ", long whole: " << counts[0] << ", short whole: " << counts[1]
            << ", torn: " << counts[2] << "\n";
  EXPECT_EQ(counts[2], 0);
}

}  // namespace
}  // namespace ww
