// The real wwanalyzer on a private X server, driven by real X input: start-up, the single
// instance guard, both ways out, and what the settings file and error log hold afterwards.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/app_folder.h"
#include "e2e/main_window.h"
#include "e2e/x_session.h"
#include "support/fake_display.h"
#include "support/process.h"
#include "support/settings_file_keys.h"
#include "support/sjis_oracle.h"
#include "support/unprivileged_user.h"

namespace ww::e2e {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

const std::string AppTitle = "コナミワイワイワールド ルゼム アナライザ";
const std::string WindowCaption = AppTitle + "  ver. 0.04";

// The file the program writes from nothing, for the state that start-up fabricated.
std::string DefaultSettings(int x, int y, int encryption) {
  std::string text = "[VERSION]\r\nLAST=4\r\n\r\n[POSITION]\r\nFORM_X=" + std::to_string(x) +
                     "\r\nFORM_Y=" + std::to_string(y) +
                     "\r\n\r\n[OPTION]\r\nRT_FABRICATION=1\r\n\r\n[ANALYSIS]\r\n";
  for (const std::string key : test::SettingsFileFlagKeys) {
    const bool on = key == "PARTY_KONAMIMAN" || key == "PARTY_KONAMILADY";
    text += key + (on ? "=1\r\n" : "=0\r\n");
  }
  return text + "BULLET=0\r\nENCRYPTION=" + std::to_string(encryption) + "\r\n\r\n";
}

// Under LeakSanitizer the program must read the suppressions also when it runs as nobody, who
// may not reach the checkout: hand it a copy in its own folder.
std::optional<std::string> LeakSuppressionsFor(const TAppFolder& folder) {
  const char* options = std::getenv("LSAN_OPTIONS");
  if (options == nullptr)
    return std::nullopt;
  const std::string text = options;
  const std::regex file("(^|:)suppressions=([^:]+)");
  std::smatch match;
  if (!std::regex_search(text, match, file))
    return "LSAN_OPTIONS=" + text;
  const auto copy = folder.Path() / "lsan.supp";
  std::filesystem::copy_file(match[2].str(), copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  return "LSAN_OPTIONS=" + std::regex_replace(text, file, "$1suppressions=" + copy.string());
}

// A case that must run the program as another user to meet file protection (root ignores
// file modes) is skipped with a message when the tests do not run as root.
#define SKIP_UNLESS_ROOT() \
  if (getuid() != 0)       \
  GTEST_SKIP() << "skipped: needs root to run the program as nobody"

class WindowRun : public ::testing::Test {
 protected:
  // What a start sets besides the sanitizers' settings (test::Environment gives it nothing
  // else): a private runtime folder and lock, so that a copy of the program the user runs
  // meanwhile does not refuse the test's copies.
  std::vector<std::string> Environment(const TAppFolder& folder) {
    // A UTF-8 locale as a desktop session has: Qt names the window in the locale's encoding.
    std::vector<std::string> env = {x.DisplayVariable(), "LANG=C.UTF-8", "HOME=/nonexistent",
                                    "XDG_RUNTIME_DIR=" + runtime.Path().string(),
                                    "WWANALYZER_LOCK=" + runtime.Lock().string()};
    if (const auto suppressions = LeakSuppressionsFor(folder))
      env.push_back(*suppressions);
    return env;
  }

  // Starts the program from `folder`, as nobody when `unprivileged` (root ignores file modes).
  test::TChild Start(const TAppFolder& folder, bool unprivileged = false) {
    return StartWith(folder, Environment(folder), unprivileged);
  }

  test::TChild StartWith(const TAppFolder& folder, const std::vector<std::string>& env,
                         bool unprivileged = false) {
    std::vector<std::string> argv;
    if (unprivileged && getuid() == 0) {
      argv = {"setpriv", "--reuid=" + std::to_string(test::NobodyUser),
              "--regid=" + std::to_string(test::NobodyGroup), "--clear-groups", "--"};
      runtime.GiveTo(test::NobodyUser, test::NobodyGroup);
    }
    argv.push_back(folder.Program().string());
    return test::TChild(argv, env);
  }

  json Analyse(const std::string& password) {
    const auto r = test::Run({WW_PASS, "analyze", "--json", password});
    return json::parse(r.Out);
  }

  // Closes a message box by its caption with the Enter key; fails when none appears.
  void Acknowledge(const std::string& caption) {
    auto box = x.FindWindow(caption);
    ASSERT_TRUE(box) << "no box captioned " << caption;
    x.Keys(*box, {"Return"});
  }

  TXSession x;
  TRuntimeFolder runtime;
};

TEST_F(WindowRun, FirstStartShowsDefaultsAndExitButtonWritesTheFile) {
  TAppFolder folder(WW_ANALYZER);
  test::TChild app = Start(folder);
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(x.WindowName(window), WindowCaption);
  EXPECT_EQ(x.WindowPosition(window), std::make_pair(306, 265));

  const auto shown = PasswordShown(x, window);
  const auto result = Analyse(shown);
  ASSERT_EQ(result["score"], 0) << shown;
  EXPECT_EQ(result["display"], shown);
  const auto state = result["state"];
  EXPECT_TRUE(state["PARTY_KONAMIMAN"]);
  EXPECT_TRUE(state["PARTY_KONAMILADY"]);
  EXPECT_FALSE(state["PARTY_GOEMON"]);
  EXPECT_EQ(state["BULLET"], 0);
  const int encryption = result["encryption"];

  x.Click(window, ExitX, ExitY);
  EXPECT_EQ(app.Wait(15s), 0);
  EXPECT_EQ(folder.Read(folder.Settings()), DefaultSettings(306, 265, encryption));
  EXPECT_FALSE(std::filesystem::exists(folder.Log()));
}

TEST_F(WindowRun, CloseBoxWritesTheFileToo) {
  TAppFolder folder(WW_ANALYZER);
  test::TChild app = Start(folder);
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  const int encryption = Analyse(PasswordShown(x, window))["encryption"];
  x.Close(window);
  EXPECT_EQ(app.Wait(15s), 0);
  EXPECT_EQ(folder.Read(folder.Settings()), DefaultSettings(306, 265, encryption));
}

TEST_F(WindowRun, SecondCopyIsRefusedAndLaterStartsSucceed) {
  TAppFolder folder(WW_ANALYZER);
  test::TChild first = Start(folder);
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  const auto before = PasswordShown(x, window);

  test::TChild second = Start(folder);
  const std::string caption = "エラーコード：002　　二重起動";
  ASSERT_TRUE(x.FindWindow(caption));
  EXPECT_FALSE(std::filesystem::exists(folder.Log())) << "the entry comes after the box";
  Acknowledge(caption);
  EXPECT_EQ(second.Wait(15s), 0);

  // One entry: three line breaks, the date and time, the words, the caption and the text.
  // Shift_JIS trail bytes may look like regular-expression syntax, so only the ASCII head of
  // the entry is matched as a pattern.
  const std::string log = folder.Read(folder.Log());
  const std::string words = "  catch error!\r\n\r\n";
  const auto wordsAt = log.find(words);
  ASSERT_NE(wordsAt, std::string::npos) << log;
  EXPECT_TRUE(
      std::regex_match(log.substr(0, wordsAt),
                       std::regex("\r\n\r\n\r\n\\d{4}/\\d{2}/\\d{2}( \\d{1,2}:\\d{2}:\\d{2})?")))
      << log;
  EXPECT_EQ(
      log.substr(wordsAt + words.size()),
      test::ToSjis(caption) + "\r\n" + test::ToSjis("二重起動は、禁止しております。") + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder.Settings())) << "a refused copy touches nothing";

  EXPECT_TRUE(first.Running());
  EXPECT_EQ(PasswordShown(x, window), before);
  x.Close(window);
  ASSERT_EQ(first.Wait(15s), 0);

  test::TChild third = Start(folder);
  ASSERT_FALSE(MainWindow(x).empty());
  third.Kill(SIGKILL);
  third.Wait(5s);
  ASSERT_TRUE(x.WindowGone(MainWindowTitle));

  test::TChild fourth = Start(folder);
  const auto again = MainWindow(x);
  ASSERT_FALSE(again.empty()) << "a killed copy must not leave the guard behind";
  EXPECT_FALSE(x.FindWindow("エラーコード", 1s));
  x.Close(again);
  EXPECT_EQ(fourth.Wait(15s), 0);
}

TEST_F(WindowRun, RestartRestoresPositionAndState) {
  TAppFolder folder(WW_ANALYZER);
  std::string analysis = "[ANALYSIS]\r\n";
  for (const char* key :
       {"PARTY_KONAMIMAN", "PARTY_KONAMILADY", "PARTY_GOEMON", "PARTY_SIMON", "PARTY_FUMA",
        "KEY_GOEMON", "KEY_SIMON", "KEY_FUMA", "WEAPON_FUMA", "ARMOR"}) {
    analysis += std::string(key) + "=1\r\n";
  }
  folder.Write(folder.Settings(), analysis + "BULLET=0500\r\nENCRYPTION=3\r\n");

  test::TChild app = Start(folder);
  auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  x.X({"xdotool", "windowmove", "--sync", window, "100", "120"});
  std::this_thread::sleep_for(300ms);
  x.Click(window, ExitX, ExitY);
  ASSERT_EQ(app.Wait(15s), 0);
  const auto saved = folder.Read(folder.Settings());
  EXPECT_NE(saved.find("FORM_X=100\r\nFORM_Y=120\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("BULLET=500\r\nENCRYPTION=3\r\n"), std::string::npos) << saved;

  test::TChild again = Start(folder);
  window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(x.WindowPosition(window), std::make_pair(100, 120));
  const auto result = Analyse(PasswordShown(x, window));
  EXPECT_EQ(result["score"], 0);
  EXPECT_EQ(result["encryption"], 3);
  const auto state = result["state"];
  EXPECT_EQ(state["BULLET"], 500);
  for (const char* key : {"PARTY_GOEMON", "KEY_FUMA", "WEAPON_FUMA", "ARMOR"}) {
    EXPECT_TRUE(state[key]) << key;
  }
  for (const char* key : {"PARTY_MIKEY", "KEY_KONG", "WEAPON_KONG", "MANTLE"}) {
    EXPECT_FALSE(state[key]) << key;
  }
  x.Close(window);
  EXPECT_EQ(again.Wait(15s), 0);
}

TEST_F(WindowRun, HandEditedFileIsReadAndRewrittenInPlace) {
  TAppFolder folder(WW_ANALYZER);
  folder.Write(folder.Settings(),
               "; kept by hand\r\n"
               "[option]\r\n"
               "rt_fabrication=0\r\n"
               "\r\n"
               "[POSITION]\r\n"
               "FORM_X=0x20\r\n"
               "FORM_Y = 40\r\n"
               "[CUSTOM]\r\n"
               "MINE=keep me\r\n"
               "[ANALYSIS]\r\n"
               "BULLET=123456\r\n"
               "ENCRYPTION=7\r\n");
  test::TChild app = Start(folder);
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(x.WindowPosition(window), std::make_pair(32, 265));
  const auto result = Analyse(PasswordShown(x, window));
  EXPECT_EQ(result["score"], 0);
  EXPECT_EQ(result["state"]["BULLET"], 123456 % 1024);
  const int encryption = result["encryption"];
  x.Click(window, ExitX, ExitY);
  ASSERT_EQ(app.Wait(15s), 0);

  std::string expected =
      "[option]\r\nRT_FABRICATION=0\r\n\r\n"
      "[POSITION]\r\nFORM_X=32\r\nFORM_Y = 40\r\nFORM_Y=265\r\n\r\n"
      "[CUSTOM]\r\nMINE=keep me\r\n\r\n"
      "[ANALYSIS]\r\nBULLET=123456\r\nENCRYPTION=" +
      std::to_string(encryption) + "\r\n";
  const auto defaults = DefaultSettings(0, 0, 0);
  const auto keysBegin = defaults.find("KEY_GOEMON");
  const auto keysEnd = defaults.find("BULLET=");
  expected += defaults.substr(keysBegin, keysEnd - keysBegin);
  expected += "\r\n[VERSION]\r\nLAST=4\r\n\r\n";
  EXPECT_EQ(folder.Read(folder.Settings()), expected);
}

// A stored position whose window would end past the largest integer is on no screen: the real
// window opens where a first start puts it, answers a click there, and the exit stores where
// it stood rather than the stored numbers.
TEST_F(WindowRun, PositionNearTheIntegerLimitOpensInReachAndIsStoredAsShown) {
  for (const auto& [storedX, storedY] :
       {std::pair<std::string, std::string>{"2147483647", "2147483647"}, {"2147482914", "100"}}) {
    SCOPED_TRACE(storedX + "," + storedY);
    TAppFolder folder(WW_ANALYZER);
    folder.Write(folder.Settings(),
                 "[POSITION]\r\nFORM_X=" + storedX + "\r\nFORM_Y=" + storedY + "\r\n");
    test::TChild app = Start(folder);
    const auto window = MainWindow(x);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(x.WindowPosition(window), std::make_pair(306, 265));
    x.Click(window, ExitX, ExitY);
    ASSERT_EQ(app.Wait(15s), 0);
    const auto saved = folder.Read(folder.Settings());
    EXPECT_NE(saved.find("[POSITION]\r\nFORM_X=306\r\nFORM_Y=265\r\n"), std::string::npos) << saved;
  }
}

TEST_F(WindowRun, WriteProtectedFileKeepsItsContentAndIsReported) {
  SKIP_UNLESS_ROOT();
  TAppFolder folder(WW_ANALYZER, test::NobodyUser, test::NobodyGroup);
  const std::string old = "[OPTION]\r\nRT_FABRICATION=1\r\n";
  folder.Write(folder.Settings(), old);
  chmod(folder.Settings().c_str(), 0444);

  test::TChild app = Start(folder, true);
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  x.Click(window, ExitX, ExitY);
  const std::string caption = "UpdateFile エラー（エラーコード：BCB-001）";
  Acknowledge(caption);
  EXPECT_EQ(app.Wait(15s), 0);
  EXPECT_EQ(folder.Read(folder.Settings()), old);
  EXPECT_NE(folder.Read(folder.Log()).find(test::ToSjis(caption)), std::string::npos);
}

TEST_F(WindowRun, UnreadableFileIsReportedAndTheProgramRunsOn) {
  SKIP_UNLESS_ROOT();
  TAppFolder folder(WW_ANALYZER, test::NobodyUser, test::NobodyGroup);
  const std::string old = "[OPTION]\r\nRT_FABRICATION=1\r\n";
  folder.Write(folder.Settings(), old);
  chmod(folder.Settings().c_str(), 0000);

  test::TChild app = Start(folder, true);
  // The standard error box carries the application title, without the version.
  auto box = x.FindWindow("^" + AppTitle + "$");
  ASSERT_TRUE(box);
  x.Keys(*box, {"Return"});
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(PasswordShown(x, window), "") << "no start-up fabrication";

  x.Close(window);
  box = x.FindWindow("^" + AppTitle + "$");
  ASSERT_TRUE(box) << "saving meets the same error";
  x.Keys(*box, {"Return"});
  EXPECT_EQ(app.Wait(15s), 0);
  chmod(folder.Settings().c_str(), 0644);
  EXPECT_EQ(folder.Read(folder.Settings()), old);
  EXPECT_FALSE(std::filesystem::exists(folder.Log())) << "no BCB-001 report";
}

// Two starts by the same user meet the same guard, whatever runtime folder each was given: a
// login shell, su, cron and a desktop launcher set XDG_RUNTIME_DIR differently or not at all.
// This case uses the user's own default lock, so it cannot run while the user has a copy open.
TEST_F(WindowRun, StartsWithDifferentRuntimeFoldersMeetTheSameGuard) {
  TAppFolder folder(WW_ANALYZER);
  TRuntimeFolder other;
  const auto without = [&](const std::string& runtimeFolder) {
    std::vector<std::string> env;
    for (const auto& entry : Environment(folder)) {
      if (!entry.starts_with("WWANALYZER_LOCK=") && !entry.starts_with("XDG_RUNTIME_DIR="))
        env.push_back(entry);
    }
    if (!runtimeFolder.empty())
      env.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
    return env;
  };
  const std::string refused = "エラーコード：002　　二重起動";
  test::TChild first = StartWith(folder, without(runtime.Path().string()));
  const auto shown = x.FindWindow(MainWindowTitle + "|" + refused);
  ASSERT_TRUE(shown);
  if (x.WindowName(*shown) == refused) {
    x.Keys(*shown, {"Return"});
    first.Wait(15s);
    GTEST_SKIP() << "a copy of wwanalyzer runs for this user and holds its guard";
  }

  for (const std::string& runtimeFolder : {other.Path().string(), std::string()}) {
    SCOPED_TRACE(runtimeFolder.empty() ? "without XDG_RUNTIME_DIR" : "another XDG_RUNTIME_DIR");
    test::TChild second = StartWith(folder, without(runtimeFolder));
    Acknowledge(refused);
    EXPECT_EQ(second.Wait(15s), 0);
  }
  EXPECT_TRUE(first.Running());
  x.Close(*shown);
  EXPECT_EQ(first.Wait(15s), 0);
}

// A folder an administrator prepared: root's and read-only, with a settings file the user may
// write. The settings are saved at exit, without a report.
TEST_F(WindowRun, WritableFileInAReadOnlyFolderIsSavedWithoutABox) {
  SKIP_UNLESS_ROOT();
  TAppFolder folder(WW_ANALYZER);
  folder.Write(folder.Settings(), "[OPTION]\r\nRT_FABRICATION=1\r\n");
  ASSERT_EQ(chown(folder.Settings().c_str(), test::NobodyUser, test::NobodyGroup), 0);

  test::TChild app = Start(folder, true);
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  const int encryption = Analyse(PasswordShown(x, window))["encryption"];
  x.Click(window, ExitX, ExitY);
  EXPECT_EQ(app.Wait(15s), 0) << "a box holds the exit";
  auto expected = DefaultSettings(306, 265, encryption);
  const auto option = expected.find("[OPTION]");
  const auto analysis = expected.find("[ANALYSIS]");
  expected = expected.substr(option, analysis - option) + expected.substr(0, option) +
             expected.substr(analysis);
  EXPECT_EQ(folder.Read(folder.Settings()), expected);
  EXPECT_FALSE(std::filesystem::exists(folder.Log()));
}

TEST_F(WindowRun, ValuesAfterAStrayNulByteSurviveAStartAndAnExit) {
  using namespace std::string_literals;
  TAppFolder folder(WW_ANALYZER);
  folder.Write(folder.Settings(),
               "[ANALYSIS]\r\nPARTY_GOEMON=1\0\r\nKEY_GOEMON=1\r\nBULLET=321\r\nENCRYPTION=2\r\n"s);
  test::TChild app = Start(folder);
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty());
  const auto result = Analyse(PasswordShown(x, window));
  EXPECT_EQ(result["encryption"], 2);
  EXPECT_EQ(result["state"]["BULLET"], 321);
  EXPECT_TRUE(result["state"]["KEY_GOEMON"]);
  EXPECT_TRUE(result["state"]["PARTY_GOEMON"]);
  x.Click(window, ExitX, ExitY);
  ASSERT_EQ(app.Wait(15s), 0);
  const auto saved = folder.Read(folder.Settings());
  for (const char* line :
       {"PARTY_GOEMON=1\r\n", "KEY_GOEMON=1\r\n", "BULLET=321\r\n", "ENCRYPTION=2\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  }
}

// A display that is named but does not answer (a stale ssh forwarding): one line, exit 1, and
// nothing taken, so the next start on a real display is not refused. The display is a port of
// this test's own on 127.0.0.1, bound but never listening, so every connection is refused.
TEST_F(WindowRun, NamedDisplayThatDoesNotAnswerIsOneLineAndExitOne) {
  TAppFolder folder(WW_ANALYZER);
  std::optional<test::TFakeDisplay> refusing(std::in_place, test::TFakeDisplayKind::Refusing);
  ASSERT_TRUE(refusing->Ready()) << "no free port for a display of our own";

  std::vector<std::string> env = Environment(folder);
  const std::string dead = refusing->Name();
  std::replace(env.begin(), env.end(), x.DisplayVariable(), "DISPLAY=" + dead);
  const auto run = test::Run({folder.Program().string()}, {.Environment = env});
  refusing.reset();
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "wwanalyzer: cannot open the display " + dead + " (no X server answers there)\n");
  EXPECT_EQ(run.Out, "");
  EXPECT_FALSE(std::filesystem::exists(folder.Log()));
  EXPECT_FALSE(std::filesystem::exists(folder.Settings()));

  test::TChild app = Start(folder);
  const auto window = MainWindow(x);
  ASSERT_FALSE(window.empty()) << "the failed start left the guard taken";
  EXPECT_FALSE(x.FindWindow("エラーコード", 1s));
  x.Close(window);
  EXPECT_EQ(app.Wait(15s), 0);
}

}  // namespace
}  // namespace ww::e2e
