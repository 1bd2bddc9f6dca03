#include "services/error_log.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "entry/sjis.h"
#include "posix/child_runs.h"
#include "services/error_report.h"
#include "services/executable_path.h"
#include "services_test_support.h"

namespace ww {
namespace {

using test::MakeTime;

// "エラーコード：002　　二重起動" and "二重起動は、禁止しております。" in code page 932.
constexpr std::string_view ReportCaption = "エラーコード：002　　二重起動";
constexpr std::string_view ReportCaptionSjis =
    "\x83\x47\x83\x89\x81\x5B\x83\x52\x81\x5B\x83\x68\x81\x46\x30\x30\x32\x81\x40\x81\x40\x93\xF1"
    "\x8F\x64\x8B\x4E\x93\xAE";
constexpr std::string_view ReportText = "二重起動は、禁止しております。";
constexpr std::string_view ReportTextSjis =
    "\x93\xF1\x8F\x64\x8B\x4E\x93\xAE\x82\xCD\x81\x41\x8B\xD6\x8E\x7E\x82\xB5\x82\xC4\x82\xA8\x82"
    "\xE8\x82\xDC\x82\xB7\x81\x42";

class ErrorLogTest : public testing::Test {
 protected:
  std::string LogPath() const { return folder / "error.txt"; }
  std::string Log() const { return test::ReadFileBytes(LogPath()); }

  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::TServiceStandIns standIns{folder.Path()};
};

TEST_F(ErrorLogTest, FirstEntryOfANewLogByteForByte) {
  ReportError(ReportText, ReportCaption, MB_ICONERROR);

  const std::string expected = "\r\n\r\n\r\n2024/03/05 9:07:03  catch error!\r\n\r\n" +
                               std::string(ReportCaptionSjis) + "\r\n" +
                               std::string(ReportTextSjis) + "\r\n";
  EXPECT_EQ(Log(), expected);
  ASSERT_EQ(standIns.box.Shown.size(), 1u);
  EXPECT_EQ(standIns.box.Shown[0].Text, ReportText);
  EXPECT_EQ(standIns.box.Shown[0].Caption, ReportCaption);
  EXPECT_EQ(standIns.box.Shown[0].Icon, MB_ICONERROR);
}

TEST_F(ErrorLogTest, LaterEntriesAppendAndLineFeedsInTheTextBecomeCrLf) {
  test::WriteFileBytes(LogPath(), "old\r\n");
  standIns.now = MakeTime(2024, 3, 6, 0, 0, 0);

  ReportError("line 1\nline 2\n", "caption", MB_ICONWARNING);

  EXPECT_EQ(
      Log(),
      "old\r\n\r\n\r\n\r\n2024/03/06  catch error!\r\n\r\ncaption\r\nline 1\r\nline 2\r\n\r\n");
}

TEST_F(ErrorLogTest, EntryIsWrittenOnlyAfterTheBoxIsClosed) {
  test::WriteFileBytes(LogPath(), "before");
  standIns.box.WhileOpen = [&] {
    EXPECT_EQ(Log(), "before") << "the log grew while the box was open";
    EXPECT_EQ(standIns.clockReads, 0) << "the entry's time must be the time of closing";
  };

  ReportError(ReportText, ReportCaption, MB_ICONERROR);

  EXPECT_EQ(standIns.clockReads, 1);
  EXPECT_GT(Log().size(), std::string_view("before").size());
}

TEST_F(ErrorLogTest, LastErrorLineStandsAloneInShiftJis) {
  LogLastError(-5);
  LogLastError(2147483647);
  EXPECT_EQ(Log(), "GetLastError \x82\xCD -5\r\nGetLastError \x82\xCD 2147483647\r\n");
}

TEST_F(ErrorLogTest, LogIsBesideTheExecutableNotInTheCurrentDirectory) {
  test::TTempFolder elsewhere{test::ServicesFolderPrefix, test::TReach::EveryUser};
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.Path());
  AppendToLogFile("error.txt", "x");
  std::filesystem::current_path(previous);

  EXPECT_EQ(Log(), "x");
  EXPECT_TRUE(elsewhere.Names().empty());
}

TEST_F(ErrorLogTest, UnwritableLogIsSilentlySkippedAfterTheBox) {
  // A FIFO nobody reads would block a plain open; the report must still come back.
  ASSERT_EQ(mkfifo(LogPath().c_str(), 0666), 0);
  ReportError(ReportText, ReportCaption, MB_ICONERROR);
  EXPECT_EQ(standIns.box.Shown.size(), 1u);

  OverrideExecutablePath("");
  ReportError(ReportText, ReportCaption, MB_ICONERROR);
  EXPECT_EQ(standIns.box.Shown.size(), 2u);
}

TEST_F(ErrorLogTest, ReadOnlyExecutableFolderShowsTheBoxAndCreatesNoLog) {
  const std::string readOnly = folder / "bin";
  ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
  OverrideExecutablePath(readOnly + "/wwanalyzer");

  const int result = test::RunUnprivileged([&] {
    if (access(readOnly.c_str(), W_OK) == 0)
      return 10;  // the folder is not protected
    // Such a copy logs to the user's state folder instead; in this child it is protected too.
    setenv("XDG_STATE_HOME", readOnly.c_str(), 1);
    ReportError(ReportText, ReportCaption, MB_ICONERROR);
    return standIns.box.Shown.size() == 1 ? 0 : 11;
  });

  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::exists(readOnly + "/error.txt"));
  EXPECT_FALSE(std::filesystem::exists(readOnly + "/wwanalyzer"));
}

// A folder that another user may write: a link that user planted under the log's name must
// not make the program create or append to files the planter cannot reach.
TEST_F(ErrorLogTest, LinkPlantedByAnotherUserIsNotWrittenThrough) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to plant a link as another user";
  chmod(folder.Path().c_str(), 0777);
  ASSERT_EQ(mkdir((folder / "root-only").c_str(), 0700), 0);
  const struct {
    std::string_view Name;
    std::string Target;
    bool Existing;
  } cases[] = {
      {"link to a file that is there", folder / "root-only/existing", true},
      {"link to a file to be created", folder / "root-only/created", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Existing)
      test::WriteFileBytes(c.Target, "kept");
    std::filesystem::remove(LogPath());
    std::filesystem::create_symlink(c.Target, LogPath());
    ASSERT_EQ(lchown(LogPath().c_str(), test::NobodyUser, test::NobodyGroup), 0);

    ReportError(ReportText, ReportCaption, MB_ICONERROR);

    EXPECT_EQ(standIns.box.Shown.size(), 1u);
    standIns.box.Shown.clear();
    EXPECT_EQ(std::filesystem::exists(c.Target), c.Existing);
    if (c.Existing) {
      EXPECT_EQ(test::ReadFileBytes(c.Target), "kept");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(LogPath()));
  }

  // The running user's own link keeps working.
  ASSERT_EQ(lchown(LogPath().c_str(), 0, 0), 0);
  AppendToLogFile("error.txt", "x");
  EXPECT_EQ(test::ReadFileBytes(folder / "root-only/created"), "x");
}

// A portable copy in a shared folder with the sticky bit (root's settings file beside it):
// an error.txt that another user made there, open to all, is not written to, since its owner
// would read this user's entries and decide what becomes of them. The user's own log and
// root's are, as for the settings file.
TEST_F(ErrorLogTest, LogOfAnotherUserIsNotWrittenTo) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to make a log of another user's";
  constexpr uid_t Root = 0;
  constexpr uid_t Stranger = 12345;  // a third user, without a line in the user database
  test::WriteFileBytes(folder / "wwanalyzer.ini", "[OPTION]\r\nRT_FABRICATION=1\r\n");
  ASSERT_EQ(chmod(folder.Path().c_str(), 01777), 0);
  const struct {
    std::string_view Name;
    std::optional<uid_t> LogOwner;  // none: no log yet
    bool AsNobody;
    bool Written;
  } cases[] = {
      {"nobody's log, run by root", test::NobodyUser, false, false},
      {"a stranger's log, run by nobody", Stranger, true, false},
      {"root's log, run by nobody", Root, true, true},
      {"nobody's own log, run by nobody", test::NobodyUser, true, true},
      {"no log yet, run by nobody", std::nullopt, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(LogPath());
    if (c.LogOwner) {
      test::WriteFileBytes(LogPath(), "theirs\r\n");
      ASSERT_EQ(chown(LogPath().c_str(), *c.LogOwner, *c.LogOwner), 0);
      ASSERT_EQ(chmod(LogPath().c_str(), 0666), 0);
    }
    const auto report = [&] {
      ReportError(ReportText, ReportCaption, MB_ICONERROR);
      LogLastError(5);
      return standIns.box.Shown.size() == 1 ? 0 : 11;
    };
    EXPECT_EQ(c.AsNobody ? test::RunUnprivileged(report) : report(), 0) << "the box is shown";
    standIns.box.Shown.clear();
    const std::string log = Log();
    if (!c.Written) {
      EXPECT_EQ(log, "theirs\r\n");
    } else {
      EXPECT_NE(log.find(std::string(ReportCaptionSjis)), std::string::npos) << log;
      EXPECT_NE(log.find("GetLastError"), std::string::npos) << log;
    }
  }
  chmod(folder.Path().c_str(), 0755);
}

}  // namespace
}  // namespace ww
