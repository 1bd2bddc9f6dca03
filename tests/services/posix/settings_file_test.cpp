/*
 * Saves and loads the settings file on a real file system and checks the exact bytes, permissions
 * and folder contents afterwards, above all when the system refuses a step. The usual path is to
 * prepare a file, get a document from OpenSettingsFile or LoadSettingsDocument, change values in
 * it and hand it to CommitSettingsFile, which takes ownership and returns whether the file was
 * written. TServiceStandIns collects the message boxes and makes OpenSettingsFile use the
 * temporary folder, so it has to exist before that call. Checks that depend on missing rights run
 * in test::RunUnprivileged, because root would pass them all.
 */
#include "services/settings_file.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "posix/child_runs.h"
#include "services/atomic_file.h"
#include "services/executable_path.h"
#include "services_test_support.h"

namespace ww {
namespace {

constexpr std::string_view WriteFailureCaption = "UpdateFile エラー（エラーコード：BCB-001）";
constexpr std::string_view WriteFailureText =
    "ファイルが上書き禁止になっていませんか？\nシステムファイルを書き込めません。\n"
    "特に支障はありませんが、一部設定が保存されません。";
// 30 bytes in the form a save produces: CRLF line ends and a blank line after the section.
constexpr std::string_view OldFile = "[OPTION]\r\nRT_FABRICATION=0\r\n\r\n";

// Only the last dot after the last slash starts the extension. "ww.analyzer.bin" loses just
// ".bin", the dot in the folder "ww.d" is left alone, and ".wwanalyzer" counts as extension from
// its first character, which leaves ".ini".
TEST(SettingsFilePath, ExtensionOfTheFileNameReplaced) {
  const struct {
    std::string_view Executable, Settings;
  } cases[] = {
      {"/opt/ww/wwanalyzer", "/opt/ww/wwanalyzer.ini"},
      {"/opt/ww/wwanalyzer.exe", "/opt/ww/wwanalyzer.ini"},
      {"/opt/ww/ww.analyzer.bin", "/opt/ww/ww.analyzer.ini"},
      {"/opt/ww.d/wwanalyzer", "/opt/ww.d/wwanalyzer.ini"},
      {"/opt/ww/wwanalyzer.", "/opt/ww/wwanalyzer.ini"},
      {"/opt/ww/.wwanalyzer", "/opt/ww/.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Executable);
    EXPECT_EQ(ReplaceFileExtension(c.Executable, ".ini"), c.Settings);
  }
  // The build folder is writable: the file goes beside the test program.
  EXPECT_EQ(ExecutablePath(), std::filesystem::canonical("/proc/self/exe").string());
  // rfind finds the last slash and substr keeps it, so the whole file name is compared and not
  // just its ending.
  EXPECT_EQ(SettingsFilePath().substr(SettingsFilePath().rfind('/')), "/services_tests.ini");
}

class SettingsFileTest : public testing::Test {
 protected:
  std::string SettingsPath() const { return folder / "wwanalyzer.ini"; }
  std::string Settings() const { return test::ReadFileBytes(SettingsPath()); }
  // Wants exactly one box, so a failure reported twice does not pass either.
  bool ReportedWriteFailure() const {
    return standIns.box.Shown.size() == 1 && standIns.box.Shown[0].Caption == WriteFailureCaption &&
           standIns.box.Shown[0].Text == WriteFailureText &&
           standIns.box.Shown[0].Icon == MB_ICONWARNING;
  }

  // Has to be declared before standIns, which is built from its path and must be destroyed first.
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::TServiceStandIns standIns{folder.Path()};
};

TEST_F(SettingsFileTest, NoFileGivesAnEmptyDocumentAndCommitCreatesIt) {
  auto document = OpenSettingsFile();
  EXPECT_EQ(document->FileName(), SettingsPath());
  // A missing file is no error: the read gives back the caller's default.
  EXPECT_TRUE(document->ReadBool("OPTION", "RT_FABRICATION", true));
  document->WriteInteger("VERSION", "LAST", 4);

  EXPECT_TRUE(CommitSettingsFile(std::move(document)));

  // RT_FABRICATION was read with a default but not written, so it must not turn up in the file.
  EXPECT_EQ(Settings(), "[VERSION]\r\nLAST=4\r\n\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"wwanalyzer.ini"})
      << "a temporary file stayed";
  EXPECT_TRUE(standIns.box.Shown.empty());
}

TEST_F(SettingsFileTest, CommitReplacesTheFileAndKeepsItsPermissions) {
  test::WriteFileBytes(SettingsPath(), std::string(OldFile) + "[USER]\r\nX=1\r\n");
  // A mode that a newly made file is unlikely to get by itself, so finding it again shows that the
  // replacement took it over from the old file.
  ASSERT_EQ(chmod(SettingsPath().c_str(), 0640), 0);

  auto document = OpenSettingsFile();
  EXPECT_FALSE(document->ReadBool("OPTION", "RT_FABRICATION", true));
  document->WriteBool("OPTION", "RT_FABRICATION", true);
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));

  // The section that was not touched survives, and the blank line it lacked at the end is added.
  EXPECT_EQ(Settings(), "[OPTION]\r\nRT_FABRICATION=1\r\n\r\n[USER]\r\nX=1\r\n\r\n");
  EXPECT_EQ(std::filesystem::status(SettingsPath()).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"wwanalyzer.ini"});
}

// A rename onto the settings path itself would put a plain file in the link's place and leave
// real.ini with its old content. The save therefore has to work on the file behind the link.
TEST_F(SettingsFileTest, SymbolicLinkKeepsPointingAtTheReplacedFile) {
  const std::string real = folder / "real.ini";
  test::WriteFileBytes(real, OldFile);
  std::filesystem::create_symlink(real, SettingsPath());

  auto document = OpenSettingsFile();
  document->WriteInteger("VERSION", "LAST", 4);
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));

  EXPECT_TRUE(std::filesystem::is_symlink(SettingsPath()));
  EXPECT_EQ(test::ReadFileBytes(real), std::string(OldFile) + "[VERSION]\r\nLAST=4\r\n\r\n");
}

TEST_F(SettingsFileTest, WriteFailingMidwayLeavesTheOldFileWhole) {
  test::WriteFileBytes(SettingsPath(), OldFile);
  // The limit applies to the whole process and its hard part cannot be raised again without
  // privilege, so it is set in a child. With SIGXFSZ ignored, the write returns an error instead
  // of the signal ending the process.
  const int result = test::RunInChild([&] {
    // A file size limit makes the kernel refuse the write past 100 bytes, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return 10;
    auto document = LoadSettingsDocument(SettingsPath());
    // The old file's 30 bytes fit within the limit of 100, but 1000 digits do not, so the write
    // breaks off partway.
    document->WriteString("ANALYSIS", "BULLET", std::string(1000, '9'));
    if (CommitSettingsFile(std::move(document)))
      return 11;
    // The box was recorded in the child's memory, so the parent could not see it.
    return ReportedWriteFailure() ? 0 : 12;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Settings(), OldFile);
  // error.txt is the log of the failed save; the unfinished temporary file must be gone.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"error.txt", "wwanalyzer.ini"}))
      << "a temporary file stayed";
}

// A rename asks for rights on the folder and not on the file, so in the 0755 folder the owner
// could swap out a 0444 file without any error. The save has to respect the file's own protection
// and report instead.
TEST(SettingsFile, WriteProtectedFileGivesTheReportAndKeepsTheOldFile) {
  const struct {
    std::string_view Name;
    mode_t FolderMode;
  } cases[] = {
      {"read-only file in a writable folder", 0755},
      {"read-only file in a read-only folder", 0555},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTempFolder place{test::ServicesFolderPrefix, test::TReach::EveryUser};
    test::TServiceStandIns here(place.Path());
    const std::string path = place / "wwanalyzer.ini";
    test::WriteFileBytes(path, OldFile);
    test::GiveToNobody(path, 0444);
    test::GiveToNobody(place.Path(), 0755);
    // Set last, because a folder without write permission would stop a run without root from
    // preparing the file in it.
    chmod(place.Path().c_str(), c.FolderMode);

    const int result = test::RunUnprivileged([&] {
      // The protection must be real for this user, or the case proves nothing.
      if (access(path.c_str(), W_OK) == 0)
        return 10;
      auto document = OpenSettingsFile();
      document->WriteBool("OPTION", "RT_FABRICATION", true);
      if (CommitSettingsFile(std::move(document)))
        return 11;
      return here.box.Shown.size() == 1 && here.box.Shown[0].Caption == WriteFailureCaption ? 0
                                                                                            : 12;
    });

    // A 0555 folder refuses the removal of its entries to ordinary users, so write permission
    // comes back before place goes out of scope.
    chmod(place.Path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFileBytes(path), OldFile);
    const auto names = place.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "wwanalyzer.ini"), 1);
    // The read-only folder cannot take a log either, so one name stays there; the writable one
    // holds the settings file and the log.
    EXPECT_EQ(names.size(), c.FolderMode == 0555 ? 1u : 2u) << "only the log may be added";
  }
}

// A folder an administrator prepared: the program may write its settings file but not make
// or replace files beside it. The file is rewritten where it is, without a report.
TEST(SettingsFile, WritableFileInAFolderThatRefusesTheReplaceIsRewrittenInPlace) {
  const bool root = geteuid() == 0;
  // Two ways in which a replace fails although the file can be written. A 0555 folder lets no
  // temporary file be made; a sticky folder does, but refuses to rename it over a file when both
  // file and folder belong to someone else.
  const struct {
    std::string_view Name;
    mode_t FolderMode;
    bool FileOfTheFolderOwner;  // root's file, writable by all, in a sticky folder
  } cases[] = {
      {"read-only folder", 0555, false},
      {"shared folder with the sticky bit", 01777, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.FileOfTheFolderOwner && !root) {
      std::cout << "skipped \"" << c.Name << "\": needs root to prepare another user's file\n";
      continue;
    }
    test::TTempFolder place{test::ServicesFolderPrefix, test::TReach::EveryUser};
    test::TServiceStandIns here(place.Path());
    const std::string path = place / "wwanalyzer.ini";
    // The old content is over 2000 bytes and the new one far shorter, so a rewrite that did not
    // cut the file to its new length would leave a tail of x behind.
    const std::string old = std::string(OldFile) + "[USER]\r\nX=" + std::string(2000, 'x') + "\r\n";
    test::WriteFileBytes(path, old);
    if (c.FileOfTheFolderOwner)
      chmod(path.c_str(), 0666);
    else
      test::GiveToNobody(path, 0640);
    chmod(place.Path().c_str(), c.FolderMode);  // the folder stays root's (or the tester's)

    const int result = test::RunUnprivileged([&] {
      auto document = OpenSettingsFile();
      document->WriteBool("OPTION", "RT_FABRICATION", true);
      document->WriteString("USER", "X", "short");
      if (!CommitSettingsFile(std::move(document)))
        return 11;
      return here.box.Shown.empty() ? 0 : 12;
    });

    chmod(place.Path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFileBytes(path),
              "[OPTION]\r\nRT_FABRICATION=1\r\n\r\n[USER]\r\nX=short\r\n\r\n");
    // Neither a temporary file nor a log may remain: this is a normal save and not a failure.
    EXPECT_EQ(place.Names(), std::vector<std::string>{"wwanalyzer.ini"}) << "a file was added";
    // The file is rewritten and not replaced, so its mode has to be the one set above.
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms(c.FileOfTheFolderOwner ? 0666 : 0640));
  }
}

TEST_F(SettingsFileTest, TemporaryFilesOfAnEarlierRunAreRemoved) {
  test::WriteFileBytes(SettingsPath(), OldFile);
  // A name of the real temporary form. One of the cases below uses it without its first character,
  // which is enough to make it a user's file.
  const std::string ours = TemporaryFileName("wwanalyzer.ini", 0xfeedface01234567u);
  // Two conditions decide: the name has the exact temporary form for this settings file, and the
  // file is older than this run. An hour old is enough; a matching name alone is not.
  const struct {
    std::string Name;
    std::int64_t Age;  // seconds before now; negative: newer than this run
    bool Stays;
  } cases[] = {
      {TemporaryFileName("wwanalyzer.ini", 1), 3600, false},
      {TemporaryFileName("wwanalyzer.ini", 2), 40 * 24 * 3600, false},
      {TemporaryFileName("wwanalyzer.ini", 3), -3600, true},  // another copy's in the making
      // A user's own files, named as people name copies.
      {".wwanalyzer.ini.backup", 3600, true},
      {".wwanalyzer.ini.before", 3600, true},
      {".wwanalyzer.ini.a1B2c3", 3600, true},
      {ours.substr(1), 3600, true},
      {TemporaryFileName("other.ini", 4), 3600, true},
  };
  const auto now = std::chrono::system_clock::now();
  // Sets both times of an entry relative to now; -3600 gives a time one hour ahead.
  // AT_SYMLINK_NOFOLLOW ages a link itself and leaves its target's times alone.
  const auto age = [&](const std::string& name, std::int64_t seconds) {
    const auto when = std::chrono::system_clock::to_time_t(now - std::chrono::seconds(seconds));
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  };
  for (const auto& c : cases) {
    test::WriteFileBytes(folder / c.Name, "half a file");
    // Has to follow the write, which sets the modification time to the present.
    age(c.Name, c.Age);
  }
  // Of the temporary form but not a file of ours: a folder, a link, another user's file.
  const std::string folderOfTheForm = TemporaryFileName("wwanalyzer.ini", 5);
  std::filesystem::create_directory(folder / folderOfTheForm);
  age(folderOfTheForm, 3600);
  const std::string linkOfTheForm = TemporaryFileName("wwanalyzer.ini", 6);
  // The target is one of the files that must stay, so a removal that went through the link would
  // show up there as well.
  std::filesystem::create_symlink(folder / ".wwanalyzer.ini.backup", folder / linkOfTheForm);
  age(linkOfTheForm, 3600);
  const std::string theirs = TemporaryFileName("wwanalyzer.ini", 7);
  test::WriteFileBytes(folder / theirs, "another user's");
  age(theirs, 3600);
  const bool root = geteuid() == 0;
  if (root)
    test::GiveToNobody(folder / theirs, 0644);

  auto document = OpenSettingsFile();
  document->WriteInteger("VERSION", "LAST", 4);
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));

  // Checked after both the open and the commit, so the test does not fix which of the two does the
  // cleaning.
  for (const auto& c : cases) {
    EXPECT_EQ(std::filesystem::exists(folder / c.Name), c.Stays) << c.Name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / folderOfTheForm));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / linkOfTheForm));
  // With root the file was handed to another user and has to stay. Without root it still belongs
  // to the running user and goes like the other old ones, so its existence equals root.
  EXPECT_EQ(std::filesystem::exists(folder / theirs), root) << "another user's file";
}

// A folder that another user may write, holding the program and its settings: that user
// plants links under the settings' name. Such a link is not followed; a link that the running
// user or the folder's owner made is.
TEST(SettingsFile, LinkPlantedByAnotherUserIsNotFollowed) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to plant a link as another user";
  test::TTempFolder place{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::TServiceStandIns here(place.Path());
  const std::string path = place / "wwanalyzer.ini";
  chmod(place.Path().c_str(), 0777);  // root's folder that nobody may write
  const std::string secret = place / "secret";
  test::WriteFileBytes(secret, "root only\n");
  chmod(secret.c_str(), 0600);
  std::filesystem::create_symlink(secret, path);
  // lchown changes the owner of the link itself. chown would follow it and give away the secret
  // file instead.
  ASSERT_EQ(lchown(path.c_str(), test::NobodyUser, test::NobodyGroup), 0);

  // Nothing of the file behind it is read: the read fails and names the link.
  test::WriteFileBytes(secret, "[ANALYSIS]\r\nBULLET=777\r\n");
  try {
    LoadSettingsDocument(path);
    ADD_FAILURE() << "the planted link was read";
  } catch (const TSettingsFileError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  // Puts the first text back, so that the check after the commit notices any write through the
  // link.
  test::WriteFileBytes(secret, "root only\n");

  // Built directly from the path, because loading through this link raises an error. This way the
  // commit has to refuse the link by itself.
  auto document = std::make_unique<TSettingsDocument>(path);
  document->WriteInteger("VERSION", "LAST", 4);
  EXPECT_FALSE(CommitSettingsFile(std::move(document)));
  ASSERT_EQ(here.box.Shown.size(), 1u);
  EXPECT_EQ(here.box.Shown[0].Caption, WriteFailureCaption);
  EXPECT_EQ(test::ReadFileBytes(secret), "root only\n");
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(std::filesystem::status(secret).permissions(), std::filesystem::perms(0600));

  // The same link, made by the owner of the folder, is the owner's choice and followed.
  ASSERT_EQ(lchown(path.c_str(), 0, 0), 0);
  // Only the link's owner has changed since the refusal above, so success here shows that the
  // owner decides.
  document = OpenSettingsFile();
  document->WriteInteger("VERSION", "LAST", 4);
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));
  // The old line belonged to no section and is not carried over into the saved file.
  EXPECT_EQ(test::ReadFileBytes(secret), "[VERSION]\r\nLAST=4\r\n\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(path));

  // Owning the folder does not make nobody's link trusted: a folder of nobody's is one that
  // an XDG variable may point into.
  test::TTempFolder theirs{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::TServiceStandIns there(theirs.Path());
  test::GiveToNobody(theirs.Path(), 0755);
  const std::string theirLink = theirs / "wwanalyzer.ini";
  std::filesystem::create_symlink(secret, theirLink);
  ASSERT_EQ(lchown(theirLink.c_str(), test::NobodyUser, test::NobodyGroup), 0);
  document = std::make_unique<TSettingsDocument>(theirLink);
  // Differs from the 4 already stored, so a write through this link would show in the comparison
  // below.
  document->WriteInteger("VERSION", "LAST", 5);
  EXPECT_FALSE(CommitSettingsFile(std::move(document)));
  EXPECT_EQ(test::ReadFileBytes(secret), "[VERSION]\r\nLAST=4\r\n\r\n");
}

TEST_F(SettingsFileTest, ValuesAfterAStrayNulByteSurviveAReadAndASave) {
  using namespace std::string_literals;
  // The s suffix keeps the full length of the literal. Without it, a conversion from a C string
  // would stop at the NUL and drop the keys that the test is about.
  test::WriteFileBytes(SettingsPath(),
                       "[ANALYSIS]\r\nKEY_GOEMON=1\0\r\nPARTY_GOEMON=1\r\nBULLET=512\r\n"s);
  auto document = OpenSettingsFile();
  // The value is "1" followed by a NUL and must still read as true; the two keys after it show
  // that reading did not end there.
  EXPECT_TRUE(document->ReadBool("ANALYSIS", "KEY_GOEMON", false));
  EXPECT_TRUE(document->ReadBool("ANALYSIS", "PARTY_GOEMON", false));
  EXPECT_EQ(document->ReadString("ANALYSIS", "BULLET", "0"), "512");
  document->WriteBool("ANALYSIS", "KEY_GOEMON", true);
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));
  // The rewritten key no longer carries the NUL, and the later lines are complete.
  EXPECT_EQ(Settings(), "[ANALYSIS]\r\nKEY_GOEMON=1\r\nPARTY_GOEMON=1\r\nBULLET=512\r\n\r\n");
}

TEST_F(SettingsFileTest, FileThatCannotBeReadRaisesAnErrorNamingIt) {
  const std::string unreadable = folder / "unreadable.ini";
  test::WriteFileBytes(unreadable, OldFile);
  // Mode 0200 lets the owner write but not read, so the file exists and yet cannot be loaded.
  // Treating it as missing would let a later save overwrite settings nobody had seen.
  test::GiveToNobody(unreadable, 0200);
  const int result = test::RunUnprivileged([&] {
    if (access(unreadable.c_str(), R_OK) == 0)
      return 10;
    try {
      LoadSettingsDocument(unreadable);
    } catch (const TSettingsFileError& error) {
      return std::string(error.what()).find(unreadable) != std::string::npos ? 0 : 11;
    }
    return 12;
  });
  EXPECT_EQ(result, 0);

  const std::string fifo = folder / "fifo.ini";
  // Opening a FIFO for reading normally waits for a writer, and there is none here. The load has
  // to recognise the file type instead of hanging.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder.Path(), fifo}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(LoadSettingsDocument(path), TSettingsFileError);
  }
  EXPECT_THROW(LoadSettingsDocument(""), TSettingsFileError);
}

// The system gives different errors here, ENOENT below a missing folder and ENOTDIR below a plain
// file. Both mean that no settings file exists, so both give an empty document instead of an
// exception.
TEST_F(SettingsFileTest, MissingFolderOnThePathCountsAsNoFile) {
  EXPECT_EQ(LoadSettingsDocument(folder / "missing/wwanalyzer.ini")->Text(), "");
  test::WriteFileBytes(folder / "plain", "");
  EXPECT_EQ(LoadSettingsDocument(folder / "plain/wwanalyzer.ini")->Text(), "");
}

}  // namespace
}  // namespace ww
