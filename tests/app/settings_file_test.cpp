#include "app/settings_file.h"

#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/executable_path.h"
#include "app_test_support.h"

namespace ww {
namespace {

constexpr std::string_view kWriteFailureCaption = "UpdateFile エラー（エラーコード：BCB-001）";
constexpr std::string_view kWriteFailureText =
    "ファイルが上書き禁止になっていませんか？\nシステムファイルを書き込めません。\n"
    "特に支障はありませんが、一部設定が保存されません。";
constexpr std::string_view kOldFile = "[OPTION]\r\nRT_FABRICATION=0\r\n\r\n";

TEST(SettingsFilePath, ExtensionOfTheFileNameReplaced) {
  // The last dot of the file name starts the extension, even when it is the first or last
  // character: ".wwanalyzer" becomes ".ini" and "wwanalyzer." becomes "wwanalyzer.ini". A dot in a
  // folder name does not count.
  const struct {
    std::string_view executable, settings;
  } cases[] = {
      {"/opt/ww/wwanalyzer", "/opt/ww/wwanalyzer.ini"},
      {"/opt/ww/wwanalyzer.exe", "/opt/ww/wwanalyzer.ini"},
      {"/opt/ww/ww.analyzer.bin", "/opt/ww/ww.analyzer.ini"},
      {"/opt/ww.d/wwanalyzer", "/opt/ww.d/wwanalyzer.ini"},
      {"/opt/ww/wwanalyzer.", "/opt/ww/wwanalyzer.ini"},
      {"/opt/ww/.wwanalyzer", "/opt/ww/.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    EXPECT_EQ(ReplaceFileExtension(c.executable, ".ini"), c.settings);
  }
  // The build folder is writable: the file goes beside the test program.
  EXPECT_EQ(ExecutablePath(), std::filesystem::canonical("/proc/self/exe").string());
  // Only the part from the last slash is compared, because the build folder differs between
  // machines.
  EXPECT_EQ(SettingsFilePath().substr(SettingsFilePath().rfind('/')), "/app_tests.ini");
}

class SettingsFileTest : public testing::Test {
 protected:
  std::string SettingsPath() const { return folder / "wwanalyzer.ini"; }
  std::string Settings() const { return test::ReadFileBytes(SettingsPath()); }
  bool ReportedWriteFailure() const {
    // Exactly one box is required, so a failure reported twice does not pass.
    return standIns.box.shown.size() == 1 &&
           standIns.box.shown[0].caption == kWriteFailureCaption &&
           standIns.box.shown[0].text == kWriteFailureText &&
           standIns.box.shown[0].icon == MB_ICONWARNING;
  }

  test::TempFolder folder;
  // Declared after folder because it is built from the folder's path.
  test::ServiceStandIns standIns{folder.Path()};
};

TEST_F(SettingsFileTest, NoFileGivesAnEmptyDocumentAndCommitCreatesIt) {
  auto document = OpenSettingsFile();
  EXPECT_EQ(document->FileName(), SettingsPath());
  // A document without the key must return the default passed in, here true.
  EXPECT_TRUE(document->ReadBool("OPTION", "RT_FABRICATION", true));
  document->WriteInteger("VERSION", "LAST", 4);

  EXPECT_TRUE(CommitSettingsFile(std::move(document)));

  EXPECT_EQ(Settings(), "[VERSION]\r\nLAST=4\r\n\r\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"wwanalyzer.ini"})
      << "a temporary file stayed";
  EXPECT_TRUE(standIns.box.shown.empty());
}

TEST_F(SettingsFileTest, CommitReplacesTheFileAndKeepsItsPermissions) {
  test::WriteFileBytes(SettingsPath(), std::string(kOldFile) + "[USER]\r\nX=1\r\n");
  // An unusual mode for a new file, so finding it again after the commit shows that it was carried
  // over.
  ASSERT_EQ(chmod(SettingsPath().c_str(), 0640), 0);

  auto document = OpenSettingsFile();
  EXPECT_FALSE(document->ReadBool("OPTION", "RT_FABRICATION", true));
  document->WriteBool("OPTION", "RT_FABRICATION", true);
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));

  // The section that was not touched survives, and it gains the blank line that its original text
  // lacked.
  EXPECT_EQ(Settings(), "[OPTION]\r\nRT_FABRICATION=1\r\n\r\n[USER]\r\nX=1\r\n\r\n");
  EXPECT_EQ(std::filesystem::status(SettingsPath()).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"wwanalyzer.ini"});
}

TEST_F(SettingsFileTest, SymbolicLinkKeepsPointingAtTheReplacedFile) {
  const std::string real = folder / "real.ini";
  test::WriteFileBytes(real, kOldFile);
  // The commit has to replace the file behind the link. Replacing the name in the settings path
  // would turn the link into a plain file and leave real.ini outdated.
  std::filesystem::create_symlink(real, SettingsPath());

  auto document = OpenSettingsFile();
  document->WriteInteger("VERSION", "LAST", 4);
  EXPECT_TRUE(CommitSettingsFile(std::move(document)));

  EXPECT_TRUE(std::filesystem::is_symlink(SettingsPath()));
  EXPECT_EQ(test::ReadFileBytes(real), std::string(kOldFile) + "[VERSION]\r\nLAST=4\r\n\r\n");
}

TEST_F(SettingsFileTest, WriteFailingMidwayLeavesTheOldFileWhole) {
  test::WriteFileBytes(SettingsPath(), kOldFile);
  const int result = test::RunInChild([&] {
    // A file size limit makes the kernel refuse the write past 100 bytes, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, an oversized write returns an error instead of ending the child. The
    // old file has 30 bytes and would fit, but the new one, with 1000 digits, cannot.
    const rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return 10;
    auto document = LoadSettingsDocument(SettingsPath());
    document->WriteString("ANALYSIS", "BULLET", std::string(1000, '9'));
    if (CommitSettingsFile(std::move(document)))
      return 11;
    return ReportedWriteFailure() ? 0 : 12;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Settings(), kOldFile);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"error.txt", "wwanalyzer.ini"}))
      << "a temporary file stayed";
}

TEST(SettingsFile, WriteProtectedFileOrFolderGivesTheReportAndKeepsTheOldFile) {
  const struct {
    std::string_view name;
    mode_t fileMode, folderMode;
  } cases[] = {
      {"read-only file in a writable folder", 0444, 0755},
      {"writable file in a read-only folder", 0644, 0555},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder place;
    test::ServiceStandIns here(place.Path());
    const std::string path = place / "wwanalyzer.ini";
    test::WriteFileBytes(path, kOldFile);
    test::GiveToNobody(path, c.fileMode);
    test::GiveToNobody(place.Path(), 0755);
    // Done last, once the file is in place, because a read-only folder would stop an ordinary user
    // from creating it.
    chmod(place.Path().c_str(), c.folderMode);

    const int result = test::RunUnprivileged([&] {
      // The protection must be real for this user, or the case proves nothing.
      const bool fileWritable = access(path.c_str(), W_OK) == 0;
      const bool folderWritable = access(place.Path().c_str(), W_OK) == 0;
      // Each row protects either the file or the folder, so one refused access is enough to go on.
      if (fileWritable && folderWritable)
        return 10;
      auto document = OpenSettingsFile();
      document->WriteBool("OPTION", "RT_FABRICATION", true);
      if (CommitSettingsFile(std::move(document)))
        return 11;
      return here.box.shown.size() == 1 && here.box.shown[0].caption == kWriteFailureCaption ? 0
                                                                                             : 12;
    });

    // An ordinary user cannot delete files from a read-only folder, so the write right returns
    // before the temporary folder is cleaned up.
    chmod(place.Path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::ReadFileBytes(path), kOldFile);
    const auto names = place.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "wwanalyzer.ini"), 1);
    // In the read-only folder the log cannot be created either, which leaves one name. In the
    // writable folder the log makes it two.
    EXPECT_EQ(names.size(), c.folderMode == 0555 ? 1u : 2u) << "only the log may be added";
  }
}

TEST_F(SettingsFileTest, FileThatCannotBeReadRaisesAnErrorNamingIt) {
  const std::string unreadable = folder / "unreadable.ini";
  test::WriteFileBytes(unreadable, kOldFile);
  // Mode 0200 denies reading even to the owner. Root would pass over it, hence the unprivileged
  // child.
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

  // Opening a FIFO for reading normally waits for a writer, so a loader that did not guard against
  // this would hang here instead of throwing.
  const std::string fifo = folder / "fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder.Path(), fifo}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(LoadSettingsDocument(path), TSettingsFileError);
  }
  EXPECT_THROW(LoadSettingsDocument(""), TSettingsFileError);
}

TEST_F(SettingsFileTest, MissingFolderOnThePathCountsAsNoFile) {
  // The two paths fail differently in the system: here a folder is missing, below a plain file
  // stands where a folder should be. Both must give an empty document, unlike a file that exists
  // but cannot be read.
  EXPECT_EQ(LoadSettingsDocument(folder / "missing/wwanalyzer.ini")->Text(), "");
  test::WriteFileBytes(folder / "plain", "");
  EXPECT_EQ(LoadSettingsDocument(folder / "plain/wwanalyzer.ini")->Text(), "");
}

}  // namespace
}  // namespace ww
