// The Debian package end to end: built with CPack, unpacked into a root of the test's own, and
// the installed programs run as an ordinary user with a fresh home, as after `apt install`.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/main_window.h"
#include "e2e/x_session.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/unprivileged_user.h"

namespace ww::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Binary mode keeps the "\r\n" line ends that the settings checks look for. A file that cannot be
// opened gives an empty string, so the failure shows up in the caller's checks.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Changing the owner needs root, so the suite has to run as root. After mode 0700 only nobody, and
// root, can enter the folder.
void GiveToNobody(const fs::path& path) {
  if (chown(path.c_str(), test::NobodyUser, test::NobodyGroup) != 0 ||
      chmod(path.c_str(), 0700) != 0)
    throw std::runtime_error("cannot hand " + path.string() + " to nobody");
}

// One package for all cases: building it is the slow part.
class InstalledPackage : public ::testing::Test {
 protected:
  // Runs once before the first case and only records the results; SetUp asserts them, so each case
  // reports a failed build or unpack itself.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<test::TTempFolder>("wwpkg", test::TReach::EveryUser);
    top_ = folder_->Path();
    built_ = test::Run({WW_CPACK, "--config", WW_CPACK_CONFIG, "-B", (top_ / "out").string()});
    for (const auto& entry : fs::directory_iterator(top_ / "out")) {
      if (entry.path().extension() == ".deb")
        deb_ = entry.path();
    }
    // Without a package unpacked_ keeps its default value; SetUp stops at the deb_ check before it
    // would look at it.
    if (!deb_.empty())
      unpacked_ = test::Run({"dpkg-deb", "-x", deb_.string(), (top_ / "root").string()});
  }
  static void TearDownTestSuite() { folder_.reset(); }

  // A fatal failure here makes googletest skip the case's body, so the cases can rely on an
  // unpacked package.
  void SetUp() override {
    ASSERT_EQ(built_.Status, 0) << built_.Out << built_.Err;
    ASSERT_FALSE(deb_.empty()) << "no .deb in " << (top_ / "out");
    ASSERT_EQ(unpacked_.Status, 0) << unpacked_.Err;
    // The user's own folders, fresh for each case.
    home_ = top_ /
            ("home-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A sibling of the home, not a folder in it: the help case expects both to be empty, and a
    // nested folder would break that.
    runtime_ = home_.string() + "-runtime";
    fs::create_directory(home_);
    fs::create_directory(runtime_);
    GiveToNobody(home_);
    GiveToNobody(runtime_);
  }

  // The path must be relative, as in "usr/bin/wwpass". With a leading slash the operator would
  // drop top_ and name the machine's own installed file.
  static fs::path Installed(const std::string& path) { return top_ / "root" / path; }

  // Runs an installed program as nobody with the case's home and no XDG folders set, so that
  // the defaults under the home apply.
  std::vector<std::string> AsUser(const std::string& program, std::vector<std::string> args) {
    // setpriv gives up the ids and the supplementary groups first, then env removes the two
    // variables and starts the program. The program's own arguments come last, behind its path, so
    // neither tool takes them for its options.
    std::vector<std::string> argv = {"setpriv",
                                     "--reuid=" + std::to_string(test::NobodyUser),
                                     "--regid=" + std::to_string(test::NobodyGroup),
                                     "--clear-groups",
                                     "--",
                                     "env",
                                     "-u",
                                     "XDG_CONFIG_HOME",
                                     "-u",
                                     "XDG_STATE_HOME",
                                     Installed("usr/bin/" + program).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  // Programs get only this environment. A UTF-8 locale lets Qt give the window the title that
  // xdotool looks for; the lock is the case's own, so that a copy the user runs cannot meet it.
  std::vector<std::string> UserEnvironment() const {
    return {x.DisplayVariable(), "LANG=C.UTF-8", "HOME=" + home_.string(),
            "XDG_RUNTIME_DIR=" + runtime_, "WWANALYZER_LOCK=" + runtime_ + "/wwanalyzer.lock"};
  }

  // A failed run is reported with its error text before the parse, which throws on output that is
  // not JSON and so ends the case too.
  nlohmann::json AnalyseAsUser(const std::string& password) {
    const auto r = test::Run(AsUser("wwpass", {"analyze", "--json", password}),
                             {.Environment = UserEnvironment()});
    EXPECT_EQ(r.Status, 0) << r.Err;
    return nlohmann::json::parse(r.Out);
  }

  // The static members hold the one package for the suite; the others are made anew, as googletest
  // constructs a fixture object for each case.
  static inline std::unique_ptr<test::TTempFolder> folder_;
  static inline fs::path top_;
  static inline fs::path deb_;
  static inline test::TRunResult built_;
  static inline test::TRunResult unpacked_;
  fs::path home_;
  std::string runtime_;
  TXSession x;
};

TEST_F(InstalledPackage, ListsItsRunTimeDependenciesAndNothingOfTheBuild) {
  const auto info = test::Run({"dpkg-deb", "--field", deb_.string(), "Depends"});
  ASSERT_EQ(info.Status, 0) << info.Err;
  // "name (>= version), name, ..." -> the names
  std::vector<std::string> names;
  // "libc6 (>= 2), libstdc++6 (>= 5)" splits at the comma, and the first word of each part is
  // kept: "libc6" and "libstdc++6". Reading by words also skips the space after the comma.
  std::istringstream list(info.Out);
  for (std::string item; std::getline(list, item, ',');) {
    std::istringstream words(item);
    names.emplace_back();
    words >> names.back();
  }
  for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libfontconfig1",
                              "fonts-ipafont-gothic", "libc6", "libstdc++6"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), package), names.end())
        << package << " missing from " << info.Out;
  }
  // Searches the whole field, versions included, so a development package is caught wherever it
  // stands in the list.
  EXPECT_EQ(info.Out.find("-dev"), std::string::npos) << info.Out;

  for (const char* path :
       {"usr/bin/wwanalyzer", "usr/bin/wwpass", "usr/share/man/man1/wwpass.1.gz",
        "usr/share/man/man1/wwanalyzer.1.gz", "usr/share/bash-completion/completions/wwpass",
        "usr/share/wwanalyzer/schema/analysis.schema.json",
        "usr/share/applications/" WW_APP_ID ".desktop",
        "usr/share/metainfo/" WW_APP_ID ".metainfo.xml",
        "usr/share/icons/hicolor/scalable/apps/" WW_APP_ID ".svg",
        "usr/share/icons/hicolor/48x48/apps/" WW_APP_ID ".png"}) {
    EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
  }
}

// The first run writes the settings, the test edits them, and the second run must show the edited
// values in its window and password.
TEST_F(InstalledPackage, WindowKeepsItsSettingsInTheUsersConfigFolderAndRestoresThem) {
  const fs::path settings = home_ / ".config/wwanalyzer/wwanalyzer.ini";
  const fs::path log = home_ / ".local/state/wwanalyzer/error.txt";
  {
    test::TChild app(AsUser("wwanalyzer", {}), UserEnvironment());
    const auto window = MainWindow(x);
    ASSERT_FALSE(window.empty());
    // --sync waits until the window has moved; otherwise the exit click could come first and the
    // old position would be saved.
    x.X({"xdotool", "windowmove", "--sync", window, "100", "120"});
    // The settings are read only after the program has ended, so the file is complete by then.
    x.Click(window, ExitX, ExitY);
    // A box (the settings could not be written) would keep the program waiting for its OK.
    ASSERT_EQ(app.Wait(15s), 0);
  }
  const std::string saved = ReadFile(settings);
  // A match stops before the next "\r\n", which leaves that line end for the following key:
  // "\r\nFORM_X=100\r\nFORM_Y=120\r\n" counts as two. A section line in brackets does not match.
  const std::regex key("\r\n[A-Z_0-9]+=[^\r\n]*");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(saved.begin(), saved.end(), key), std::sregex_iterator()),
      42)
      << saved;
  EXPECT_NE(saved.find("\r\nFORM_X=100\r\nFORM_Y=120\r\n"), std::string::npos) << saved;
  EXPECT_FALSE(fs::exists(log));
  struct stat info {};
  ASSERT_EQ(stat(settings.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, test::NobodyUser);
  // A settings, log or lock file next to the programs would mean that the installed copy was taken
  // for a portable one.
  std::vector<std::string> besideProgram;
  for (const auto& entry : fs::directory_iterator(Installed("usr/bin")))
    besideProgram.push_back(entry.path().filename().string());
  // directory_iterator gives the entries in no specified order.
  std::sort(besideProgram.begin(), besideProgram.end());
  EXPECT_EQ(besideProgram, (std::vector<std::string>{"wwanalyzer", "wwpass"}));

  // The user changes the file between the runs; the second start must read it from there.
  std::string edited =
      std::regex_replace(saved, std::regex("\r\nBULLET=0\r\n"), "\r\nBULLET=500\r\n");
  edited = std::regex_replace(edited, std::regex("\r\nMANTLE=0\r\n"), "\r\nMANTLE=1\r\n");
  // regex_replace returns its input unchanged when nothing matches, so equal texts mean that
  // neither key stood at 0 as expected.
  ASSERT_NE(edited, saved);
  // Truncating keeps the file's owner and mode, so nobody can still write it. The temporary stream
  // closes at the end of the statement, before the second start reads the file.
  std::ofstream(settings, std::ios::binary | std::ios::trunc) << edited;

  test::TChild again(AsUser("wwanalyzer", {}), UserEnvironment());
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(x.WindowPosition(window), std::make_pair(100, 120));
  // Decoding the shown password with the other program proves that the settings reached the
  // window's state and not just its file.
  const auto result = AnalyseAsUser(PasswordShown(x, window));
  EXPECT_EQ(result["score"], 0) << result;
  EXPECT_EQ(result["state"]["BULLET"], 500) << result;
  EXPECT_TRUE(result["state"]["MANTLE"]) << result;
  EXPECT_TRUE(result["state"]["PARTY_KONAMIMAN"]) << result;
  EXPECT_FALSE(result["state"]["PARTY_MIKEY"]) << result;
  std::smatch encryption;
  // The match points into saved, which therefore has to outlive it. The edit did not touch this
  // key, so the first run's value still applies.
  ASSERT_TRUE(std::regex_search(saved, encryption, std::regex("\r\nENCRYPTION=([1-4])\r\n")));
  EXPECT_EQ(result["encryption"], std::stoi(encryption[1].str()));
  x.Click(window, ExitX, ExitY);
  EXPECT_EQ(again.Wait(15s), 0);
  // The second exit saves again; the edited value must survive that as well.
  EXPECT_NE(ReadFile(settings).find("\r\nBULLET=500\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(log));
}

// A round trip without a window: what fabricate was asked for must come back from analyze, and the
// score nobody asked for must be 0.
TEST_F(InstalledPackage, CommandLineToolAnalysesAPassword) {
  const auto made = test::Run(AsUser("wwpass", {"fabricate", "--json", "--encryption", "2",
                                                "PARTY_GOEMON", "KEY_GOEMON", "--bullet", "300"}),
                              {.Environment = UserEnvironment()});
  ASSERT_EQ(made.Status, 0) << made.Out << made.Err;
  const auto password = nlohmann::json::parse(made.Out)["password"].get<std::string>();
  const auto result = AnalyseAsUser(password);
  EXPECT_EQ(result["score"], 0);
  EXPECT_EQ(result["encryption"], 2);
  EXPECT_EQ(result["state"]["BULLET"], 300);
  EXPECT_TRUE(result["state"]["KEY_GOEMON"]);
}

// Help comes before the display, the lock and the files: none of them is there.
TEST_F(InstalledPackage, WindowHelpSaysWhereTheFilesAreAndTouchesNothing) {
  // Does not use UserEnvironment, because the display variables have to be empty here; a program
  // that opened its window before handling --help would fail.
  const auto help =
      test::Run(AsUser("wwanalyzer", {"--help"}),
                {.Environment = {"HOME=" + home_.string(), "XDG_RUNTIME_DIR=" + runtime_,
                                 "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}});
  EXPECT_EQ(help.Status, 0) << help.Err;
  EXPECT_NE(help.Out.find("~/.config/wwanalyzer/"), std::string::npos) << help.Out;
  // SetUp made both folders empty for this case, so even a created .config folder or lock file
  // would show.
  EXPECT_TRUE(fs::is_empty(home_));
  EXPECT_TRUE(fs::is_empty(runtime_));
}

}  // namespace
}  // namespace ww::e2e
