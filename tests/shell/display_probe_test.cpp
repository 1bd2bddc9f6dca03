#include "shell/display_probe.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QLibraryInfo>
#include <gtest/gtest.h>

#include "support/fake_display.h"
#include "support/private_xvfb.h"
#include "support/process.h"

namespace ww {
namespace {

using namespace std::chrono_literals;

// Sets or unsets the variables for one case and puts the old values back.
class TScopedEnvironment {
 public:
  TScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
  }
  ~TScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A private Xvfb that resets when its last client leaves, as Xvfb and xvfb-run do by default.
class TResettingXvfb {
 public:
  TResettingXvfb() {
    try {
      xvfb_ = test::StartPrivateXvfb({"-screen", "0", "640x480x24", "-nolisten", "tcp"});
      name_ = ":" + std::to_string(xvfb_.Display);
    } catch (const std::runtime_error&) {
      // An empty name: the case says that Xvfb did not start.
    }
  }
  ~TResettingXvfb() { xvfb_.Server.Kill(SIGTERM); }
  const std::string& Name() const { return name_; }

 private:
  test::TPrivateXvfb xvfb_;
  std::string name_;
};

bool WaylandPluginInstalled() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms", error)) {
    if (entry.path().filename().string().starts_with("libqwayland"))
      return true;
  }
  return false;
}

TEST(DisplayProbe, DisplaysThatCannotTakeTheWindowAreOneLine) {
  const test::TFakeDisplay refusing(test::TFakeDisplayKind::Refusing),
      silent(test::TFakeDisplayKind::Silent);
  ASSERT_TRUE(refusing.Ready() && silent.Ready());
  const TResettingXvfb xvfb;
  ASSERT_FALSE(xvfb.Name().empty()) << "Xvfb did not start";
  const std::string refusingName = refusing.Name(), silentName = silent.Name();
  const std::string noScreen = xvfb.Name() + ".7";
  const struct {
    std::string_view name;
    const char *display, *wayland;
    std::string line;  // empty: the display takes the window
  } cases[] = {
      {"no display named", nullptr, nullptr,
       "wwanalyzer: no display to open the window on (DISPLAY is not set)"},
      {"Wayland named, but Qt cannot use it", nullptr, "wwanalyzer-test-wayland",
       "wwanalyzer: no display to open the window on (DISPLAY is not set, and Qt cannot use "
       "the Wayland display wwanalyzer-test-wayland)"},
      {"a display that refuses", refusingName.c_str(), nullptr,
       "wwanalyzer: cannot open the display " + refusingName + " (no X server answers there)"},
      {"a display that accepts and never answers", silentName.c_str(), nullptr,
       "wwanalyzer: cannot open the display " + silentName + " (no X server answers there)"},
      {"a screen the server does not have", noScreen.c_str(), nullptr,
       "wwanalyzer: cannot open the display " + noScreen + " (its X server has no screen 7)"},
      {"a server that answers", xvfb.Name().c_str(), nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.wayland && WaylandPluginInstalled()) {
      std::cout << "skipped \"" << c.name << "\": Qt's Wayland plugin is installed\n";
      continue;
    }
    const TScopedEnvironment environment{
        {"QT_QPA_PLATFORM", nullptr}, {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}};
    TDisplayProbe probe;
    EXPECT_EQ(probe.Problem().value_or(""), c.line);
  }
}

// Qt's own connection follows the probe's at once. A server that resets when its last client
// leaves refused it now and then when the probe had already left (about one in three here,
// so 40 starts cannot all pass by luck); held open, it never does.
TEST(DisplayProbe, ResettingServerTakesTheConnectionThatFollowsTheProbe) {
  const TResettingXvfb xvfb;
  ASSERT_FALSE(xvfb.Name().empty()) << "Xvfb did not start";
  const TScopedEnvironment environment{{"QT_QPA_PLATFORM", "xcb"},
                                       {"DISPLAY", xvfb.Name().c_str()}};
  int refused = 0;
  for (int start = 0; start < 40; ++start) {
    TDisplayProbe probe;
    ASSERT_FALSE(probe.Problem()) << "start " << start << ": " << *probe.Problem();
    xcb_connection_t* own = xcb_connect(nullptr, nullptr);  // Qt's, in the program
    probe.Release();
    if (xcb_connection_has_error(own) != 0)
      ++refused;
    xcb_disconnect(own);
  }
  EXPECT_EQ(refused, 0);
}

// The program itself: one line on standard error and exit 1, before anything else.
TEST(DisplayProbe, ProgramSaysItInOneLineAndExitsOne) {
  const test::TFakeDisplay silent(test::TFakeDisplayKind::Silent);
  ASSERT_TRUE(silent.Ready());
  const struct {
    std::string_view name;
    std::vector<std::string> environment;
  } cases[] = {
      {"a display that never answers", {"DISPLAY=" + silent.Name()}},
      {"Wayland named without a display Qt can use", {"WAYLAND_DISPLAY=wwanalyzer-test-wayland"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name.starts_with("Wayland") && WaylandPluginInstalled())
      continue;
    std::vector<std::string> environment = c.environment;
    environment.push_back("WWANALYZER_LOCK=/nonexistent/not-taken.lock");
    const test::TRunResult run = test::Run(
        {WW_ANALYZER}, {.Environment = test::Environment(environment), .GiveUpAfter = 60s});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_TRUE(run.Err.starts_with("wwanalyzer: ")) << run.Err;
  }
}

}  // namespace
}  // namespace ww
