#include "services/posix/in_place_rewrite.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "posix/child_runs.h"
#include "services/file_descriptor.h"
#include "services/settings_document.h"
#include "services/settings_file.h"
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

// What a start reads from the file at the path, through the same reading as the window's.
std::string LoadedFrom(const std::string& path) {
  return LoadSettingsDocument(path)->Text();
}

std::error_code Rewrite(const std::string& path, const std::string& bytes) {
  const TFileDescriptor fd(open(path.c_str(), O_RDWR | O_CLOEXEC));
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

// The process ends before each step in turn: the file loads as the old values up to the one
// small write that puts the header on, as the new ones from there, and the next save (which
// finishes a save left with its header on) leaves exactly its own bytes.
TEST(RewriteInPlace, KilledBeforeAnyStepLoadsAsOldOrNewAndTheNextSaveIsClean) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string path = folder / "wwanalyzer.ini";
  const TRewriteStep steps[] = {
      TRewriteStep::Reserve,    TRewriteStep::Copy,  TRewriteStep::SyncCopy,  TRewriteStep::Mark,
      TRewriteStep::SyncMark,   TRewriteStep::Front, TRewriteStep::SyncFront, TRewriteStep::Unmark,
      TRewriteStep::SyncUnmark, TRewriteStep::Cut,   TRewriteStep::SyncCut};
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
      const std::string left = LoadedFrom(path);
      EXPECT_EQ(left, Loaded(step <= TRewriteStep::Mark ? old : now));

      const std::string next = left + "[AGAIN]\r\nX=1\r\n\r\n";  // the next start saves
      EXPECT_FALSE(Rewrite(path, next));
      EXPECT_EQ(test::ReadFileBytes(path), next) << "stale bytes stayed";
    }
  }
}

// A file that starts with a zero byte and something like a save's header, but whose copy is
// not there as the header says, reads as any other file does.
TEST(RewriteInPlace, HeaderThatDoesNotCheckOutIsReadAsAnyOtherFile) {
  using namespace std::string_literals;
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string path = folder / "wwanalyzer.ini";
  const std::string copy = "[OPTION]\r\nRT_FABRICATION=0\r\n";
  const std::string padding(200 - 64, 'x');
  // FNV-1a of the copy, as a save writes it.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : copy)
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  auto file = [&](const std::string& at, std::size_t length, const std::string& digitsShown) {
    std::string header =
        "\0wwanalyzer-save "s + at + " " + std::to_string(length) + " " + digitsShown + "\n";
    header.resize(200, 'x');
    return header + copy;
  };
  test::WriteFileBytes(path, file("200", copy.size(), digits));
  ASSERT_EQ(LoadedFrom(path), Loaded(copy)) << "the well-formed case reads its copy";
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"another hash", file("200", copy.size(), "0123456789abcdef")},
      {"copy past the end", file("201", copy.size(), digits)},
      {"copy within the header", file("20", copy.size(), digits)},
      {"copy shorter than the new text's place", file("200", 250, digits)},
      {"hash of fifteen digits", file("200", copy.size(), std::string(digits).substr(1))},
      {"no zero byte first", file("200", copy.size(), digits).substr(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::WriteFileBytes(path, c.Bytes);
    EXPECT_EQ(LoadedFrom(path), Loaded(c.Bytes));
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
  int holdsShort = 0;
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
      for (int save = 0;; ++save) {
        // Each saver first writes the text that the file does not hold now.
        if (Rewrite(path, (save + holdsShort) % 2 == 0 ? Short : Long))
          _exit(2);
      }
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
    const std::string left = LoadedFrom(path);
    const std::string as = left == Loaded(Long) ? "old" : left == Loaded(Short) ? "new" : "torn";
    holdsShort = as == "new" ? 1 : 0;
    ++counts[as == "old" ? 0 : as == "new" ? 1 : 2];
    EXPECT_NE(as, "torn") << "kill " << kill << ":\n" << left;
    if (as == "torn")
      break;
  }
  std::cout << "kills: " << Kills << ", long whole: " << counts[0] << ", short whole: " << counts[1]
            << ", torn: " << counts[2] << "\n";
  EXPECT_EQ(counts[2], 0);
}

// A settings file of some megabytes (a player's notes kept in it), so that one write of it
// takes long enough for a kill to land while the kernel is still copying it: SIGKILL stops a
// write of many pages between two of them. Every line says which save wrote it, so that any
// splice of the two shows.
std::string LargeSettings(char tag, std::size_t lines) {
  std::string text = "[POSITION]\r\nFORM_X=" + std::string(1, tag) + "\r\n\r\n[NOTES]\r\n";
  const std::string filler(1000, tag);
  for (std::size_t line = 0; line < lines; ++line)
    text += "LINE" + std::to_string(line) + "=" + filler + "\r\n";
  return text + "\r\n";
}

// Bytes of the file spread over `span`, a byte past the end read as a zero (a reservation
// shows as zeros too): what changes first while the kernel copies a write of megabytes in.
std::string Sampled(int fd, std::size_t span) {
  constexpr std::size_t Step = 256 * 1024;
  std::string bytes(span / Step + 1, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (pread(fd, &bytes[i], 1, static_cast<off_t>(i * Step)) != 1)
      bytes[i] = '\0';
  }
  return bytes;
}

// SIGKILL a hundred times while large saves of two sizes follow each other in place: the file
// reads as one save or the other, never a mix, and the next save starts from whatever a kill
// left. The saver announces each step and a kill follows a varying number of announcements;
// every other kill waits after that for the first sampled byte of the file to change, so that
// it lands while the kernel is still copying a write of megabytes.
TEST(RewriteInPlace, KillLoopOnALargeFileLeavesNoTornFile) {
  constexpr int Kills = 100;
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser,
                           access("/dev/shm", W_OK) == 0 ? "/dev/shm" : ""};
  const std::string path = folder / "wwanalyzer.ini";
  const std::string larger = LargeSettings('a', 6000);
  const std::string smaller = LargeSettings('b', 4000);
  test::WriteFileBytes(path, larger);
  const std::string asLarger = LoadedFrom(path);
  test::WriteFileBytes(path, smaller);
  const std::string asSmaller = LoadedFrom(path);
  test::WriteFileBytes(path, larger);
  const TFileDescriptor watched(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_GE(watched.get(), 0);
  const std::size_t span = 3 * larger.size();
  int counts[3] = {0, 0, 0};  // larger, smaller, torn
  int holdsSmaller = 0;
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
      for (int save = 0;; ++save) {
        // Each saver first writes the text that the file does not hold now.
        if (Rewrite(path, (save + holdsSmaller) % 2 == 0 ? smaller : larger))
          _exit(2);
      }
    }
    close(announce[1]);
    char seen[16];
    const std::size_t wanted = 1 + static_cast<std::size_t>(kill / 2 % 13);
    std::size_t got = 0;
    while (got < wanted) {
      const ssize_t n = read(announce[0], seen, std::min(sizeof seen, wanted - got));
      if (n <= 0)
        break;
      got += static_cast<std::size_t>(n);
    }
    if (kill % 2 == 1) {
      // Until a sampled byte changes, or the saver has moved on to its next step (or ended).
      const std::string before = Sampled(watched.get(), span);
      pollfd next{announce[0], POLLIN, 0};
      while (Sampled(watched.get(), span) == before && poll(&next, 1, 0) == 0) {
      }
    }
    ::kill(saver, SIGKILL);
    int status = 0;
    waitpid(saver, &status, 0);
    close(announce[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string left = LoadedFrom(path);
    const int as = left == asLarger ? 0 : left == asSmaller ? 1 : 2;
    holdsSmaller = as == 1 ? 1 : 0;
    ++counts[as];
    if (as == 2) {
      ADD_FAILURE() << "kill " << kill << " tore the file: " << left.size() << " bytes read";
      break;
    }
  }
  std::cout << "kills: " << Kills << ", larger whole: " << counts[0]
            << ", smaller whole: " << counts[1] << ", torn: " << counts[2] << "\n";
  // The next save after the last kill leaves exactly its own bytes.
  EXPECT_FALSE(Rewrite(path, smaller));
  EXPECT_EQ(test::ReadFileBytes(path), smaller);
}

}  // namespace
}  // namespace ww
