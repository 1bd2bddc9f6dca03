/*
 * Drives saves, settings and log writes through symbolic links and checks that a path is refused
 * once a link or folder on it belongs to somebody other than the running user or root. The first
 * two cases run as root, hand parts of a temporary folder to nobody, call the services and then
 * read the victim files back to see whether a byte got through. The last one asks ResolveTrusted
 * directly and compares its error codes, so it needs no second user.
 */
#include "services/posix/trusted_path.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "posix/child_runs.h"
#include "services/atomic_file.h"
#include "services/error_log.h"
#include "services/settings_file.h"
#include "services_test_support.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

// Goes into each file that a refused save could reach, so finding it unchanged shows that nothing
// was written through a link.
constexpr std::string_view Victim = "the user's own file\n";

// Uses lchown because chown would follow the link and give away the target, leaving the link
// itself root's. A failed ASSERT leaves only this helper; the calling case goes on.
void LinkAsNobody(const std::string& target, const std::string& link) {
  fs::create_symlink(target, link);
  ASSERT_EQ(lchown(link.c_str(), test::NobodyUser, test::NobodyGroup), 0);
}

// Each layout is built in a folder of root's; the save goes to `path`, which the layout leads
// (or does not lead) to the file `victim` of root's. Root runs, nobody is the other user.
TEST(TrustedPath, LinksAreFollowedOnlyWhereEveryHopIsTheUsersOrRoots) {
  // The skip returns from the case at once: without root, lchown to another user fails and the
  // layouts would not be what they claim.
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to make links and folders of another user's";
  // `build` runs after `victim` has been written, so a layout may move, replace or remove that
  // file.
  struct TLayout {
    std::string_view name;
    std::function<void(const test::TTempFolder&)> build;
    bool followed;
  };
  const TLayout layouts[] = {
      {"own link to an own file",
       [](const test::TTempFolder& f) { fs::create_symlink(f / "victim", f / "save"); }, true},
      {"own link to an own link to an own file",
       [](const test::TTempFolder& f) {
         // The target is relative, so it counts from the folder that holds `middle`, while the
         // link on the next line holds a full path. The one layout thus covers both kinds of
         // target.
         fs::create_symlink("victim", f / "middle");
         fs::create_symlink(f / "middle", f / "save");
       },
       true},
      {"own link into a sticky folder where another user placed the second link",
       [](const test::TTempFolder& f) {
         fs::create_directory(f / "sticky");
         // The mode is octal: 0777 lets everyone add names, and the leading 1 is the sticky bit,
         // which keeps users from removing each other's. It is set by chmod because the umask
         // would cut the mode of a newly created folder.
         chmod((f / "sticky").c_str(), 01777);
         LinkAsNobody(f / "victim", f / "sticky/second");
         fs::create_symlink(f / "sticky/second", f / "save");
       },
       false},
      {"another user's link in another user's folder",
       [](const test::TTempFolder& f) {
         fs::create_directory(f / "theirs");
         test::GiveToNobody(f / "theirs", 0755);
         LinkAsNobody(f / "victim", f / "theirs/wwanalyzer.ini");
         fs::create_symlink(f / "theirs/wwanalyzer.ini", f / "save");
       },
       false},
      {"a folder on the way that is another user's link",
       [](const test::TTempFolder& f) {
         fs::create_directory(f / "mine");
         fs::rename(f / "victim", f / "mine/save");
         fs::create_symlink(f / "mine/save", f / "victim");  // the victim stays reachable
         // Here the foreign link is a step in the middle of the path, not its last name: save
         // leads to via/save, and via leads to mine. A check of the last link alone would miss it.
         LinkAsNobody(f / "mine", f / "via");
         fs::create_symlink(f / "via/save", f / "save");
       },
       false},
      {"a plain file in a folder of another user's",
       [](const test::TTempFolder& f) {
         fs::create_directory(f / "theirs");
         fs::rename(f / "victim", f / "theirs/save");
         test::GiveToNobody(f / "theirs", 0755);
         // Keeps `victim` readable under its usual name after the move, so the common check after
         // the build works for this layout too.
         fs::create_symlink(f / "theirs/save", f / "victim");
         fs::create_symlink(f / "theirs/save", f / "save");
       },
       false},
      {"own link to a file still to be made",
       [](const test::TTempFolder& f) {
         // Leaves `save` dangling. The save has to create the target, and reading `victim`
         // afterwards then gives the new bytes.
         fs::remove(f / "victim");
         fs::create_symlink(f / "victim", f / "save");
       },
       true},
  };
  for (const TLayout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // A new folder for each layout, so no links or owners carry over from the one before.
    test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
    test::WriteFileBytes(folder / "victim", Victim);
    layout.build(folder);

    const std::error_code error = ReplaceFileAtomically(folder / "save", "new\r\n");
    // An error_code is true when it holds an error, so `!error` means that the save went through.
    EXPECT_EQ(!error, layout.followed) << error.message();
    if (!layout.followed) {
      EXPECT_EQ(error, std::errc::permission_denied);
    }
    EXPECT_EQ(test::ReadFileBytes(folder / "victim"), layout.followed ? "new\r\n" : Victim);
    // Renaming a new file onto `save` itself would turn the link into a plain file. The link has
    // to outlast both outcomes: a followed save replaces the file at its end, a refused one
    // touches nothing.
    EXPECT_TRUE(fs::is_symlink(folder / "save"));
  }
}

// XDG_CONFIG_HOME and XDG_STATE_HOME point into a folder of another user's, who planted links
// under the program's names: neither the settings nor the log reaches the user's files.
TEST(TrustedPath, XdgFoldersOfAnotherUserAreNeitherReadNorWritten) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to prepare another user's folder";
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  fs::create_directory(folder / "bin");  // a copy of nobody's: root keeps its files elsewhere
  test::GiveToNobody(folder / "bin", 0755);
  // The parent comes first, since create_directory makes one level only.
  for (const char* made : {"theirs", "theirs/wwanalyzer"}) {
    fs::create_directory(folder / made);
    test::GiveToNobody(folder / made, 0777);
  }
  const std::string settings = folder / "settings-victim", log = folder / "log-victim";
  test::WriteFileBytes(settings, Victim);
  test::WriteFileBytes(log, Victim);
  LinkAsNobody(settings, folder / "theirs/wwanalyzer/wwanalyzer.ini");
  LinkAsNobody(log, folder / "theirs/wwanalyzer/error.txt");
  test::TServiceStandIns standIns(folder / "bin");
  setenv("XDG_CONFIG_HOME", (folder / "theirs").c_str(), 1);
  setenv("XDG_STATE_HOME", (folder / "theirs").c_str(), 1);

  // The path is still the one from the variable: the refusal comes when the file is opened or
  // saved, not when its name is formed.
  EXPECT_EQ(SettingsFilePath(), folder / "theirs/wwanalyzer/wwanalyzer.ini");
  EXPECT_THROW(OpenSettingsFile(), TSettingsFileError);
  // Built directly because OpenSettingsFile throws here; this way the save is tried on its own,
  // apart from the read.
  auto document = std::make_unique<TSettingsDocument>(SettingsFilePath());
  document->WriteInteger("VERSION", "LAST", 4);
  EXPECT_FALSE(CommitSettingsFile(std::move(document)));  // the report is logged too
  // One box for the failed save. The log entry is refused as well, yet adds no box of its own.
  EXPECT_EQ(standIns.box.Shown.size(), 1u);

  // Without the links, the folder itself is still another user's.
  fs::remove(folder / "theirs/wwanalyzer/wwanalyzer.ini");
  fs::remove(folder / "theirs/wwanalyzer/error.txt");
  document = std::make_unique<TSettingsDocument>(SettingsFilePath());
  document->WriteInteger("VERSION", "LAST", 4);
  EXPECT_FALSE(CommitSettingsFile(std::move(document)));
  // The environment belongs to the whole process, so later cases would otherwise look for their
  // files in this folder.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_STATE_HOME");

  // Read only after both rounds, so these checks cover the saves through the links and those
  // without them.
  EXPECT_EQ(test::ReadFileBytes(settings), Victim);
  EXPECT_EQ(test::ReadFileBytes(log), Victim);
  EXPECT_TRUE(fs::is_empty(folder / "theirs/wwanalyzer")) << "a file was made in their folder";
}

TEST(TrustedPath, StepsThatAreNoFolderOrMissingSayWhy) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::WriteFileBytes(folder / "plain", "");
  // The relative target names the link itself, so following it never ends and has to be stopped
  // with an error.
  fs::create_symlink("loop", folder / "loop");
  const struct {
    std::string path;
    std::errc error;
  } cases[] = {
      {folder / "missing/name", std::errc::no_such_file_or_directory},
      {folder / "plain/name", std::errc::not_a_directory},
      {folder / "loop", std::errc::too_many_symbolic_link_levels},
      {"/", std::errc::is_a_directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::error_code error;
    EXPECT_FALSE(ResolveTrusted(c.path, error));
    EXPECT_EQ(error, c.error);
  }
  std::error_code error;
  // Shortening the text would turn sub/../plain into plain, which exists. The walk has to enter
  // `sub` first, so the path fails until that folder is made below.
  const auto place = ResolveTrusted(folder / "sub/../plain", error);
  EXPECT_FALSE(place) << "a missing folder before .. is missing";
  fs::create_directory(folder / "sub");
  const auto found = ResolveTrusted(folder / "./sub/../plain", error);
  ASSERT_TRUE(found) << error.message();
  // `Name` holds the last step alone, with the ., sub and .. before it already walked.
  EXPECT_EQ(found->Name, "plain");
}

}  // namespace
}  // namespace ww
