// wwanalyzer: the entry routine. One copy at a time; the window restores the last state when
// it is created and stores it when it is destroyed. Every way out of a started program ends
// with exit code 0, the refusals of a second copy and a failed guard included; only a start
// without a display to open the window on (none named, none answering where one is named, or
// no such screen) ends with 1, before the guard or any file is touched.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/guard_failure.h"
#include "services/instance_guard.h"
#include "shell/display_probe.h"
#include "shell/font_config_warmup.h"
#include "shell/qt_message_box.h"
#include "shell/standard_error_box.h"
#include "shell/window_application.h"
#include "ui/form_main.h"
#include "ui/window_look.h"
#include "ww_version.h"

namespace {

// The manual page is made from this text, so it says everything a user needs to find the files.
constexpr const char* Help =
    "Usage: wwanalyzer [--help | --version]\n"
    "Analyses and fabricates the passwords of コナミワイワイワールド in a window.\n"
    "\n"
    "The window takes no other arguments; one copy runs at a time for each user. The\n"
    "command-line companion is wwpass.\n"
    "\n"
    "Options:\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Files:\n"
    "  The settings file wwanalyzer.ini (the window's position, options and last state) and\n"
    "  the error log error.txt, both Shift_JIS with CR LF line ends, stay beside the executable\n"
    "  when its folder is the user's and writable, or holds a wwanalyzer.ini of the user's or\n"
    "  root's (a portable copy). An installed copy (/usr/bin, /usr/local/bin, /opt) keeps them\n"
    "  in the user's folders, root's included:\n"
    "    $XDG_CONFIG_HOME/wwanalyzer/wwanalyzer.ini   (default ~/.config/wwanalyzer/)\n"
    "    $XDG_STATE_HOME/wwanalyzer/error.txt         (default ~/.local/state/wwanalyzer/)\n";

// --help and --version answer before any display, lock or file is touched; every other
// command line is ignored, as it always was.
bool AnswerInformationRequest(int argc, char** argv, int& status) {
  if (argc < 2)
    return false;
  std::string text;
  if (std::strcmp(argv[1], "--help") == 0) {
    text = Help;
  } else if (std::strcmp(argv[1], "--version") == 0) {
    text = std::string("wwanalyzer ") + ww::build::VersionText + "\n";
  } else {
    return false;
  }
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (!written)
    std::fputs("wwanalyzer: the output could not be written\n", stderr);
  status = written ? 0 : 1;
  return true;
}

// Creation, the message loop and destruction of the main window. The window is hidden before
// its destruction handler writes the settings, on both ways out.
void RunMainWindow(char* programName, ww::TFontConfigWarmUp& fontConfig,
                   ww::TDisplayProbe& display) {
  int argc = 1;  // the command line is not read: Qt sees the program name only
  char* argv[] = {programName, nullptr};
  ww::TWindowApplication application(argc, argv);
  display.Release();  // Qt holds its own connection now
  fontConfig.Wait();
  ww::ApplyWindowLook();
  ww::TForm_Main form;
  ww::RunShowingErrors([&] { form.FormCreate(); });
  form.show();
  ww::RunShowingErrors([&] { application.exec(); });
  form.hide();
  ww::RunShowingErrors([&] { form.FormDestroy(); });
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0; AnswerInformationRequest(argc, argv, status))
    return status;
  // The font configuration is read on a second core while the display is tried, the guard
  // taken and the application object connects; a refused start waits for it on the way out.
  ww::TFontConfigWarmUp fontConfig;
  ww::TDisplayProbe display;
  if (display.Problem()) {
    std::fprintf(stderr, "%s\n", display.Problem()->c_str());
    return 1;
  }
  ww::InstallQtMessageBox();

  ww::TInstanceGuard guard;
  if (!ww::StartIsAllowed(guard)) {
    return 0;
  }

  ww::RunShowingErrors([&] { RunMainWindow(argv[0], fontConfig, display); });
  // Released only now that the settings are written, so that a copy started during shutdown
  // reads the new settings and cannot overwrite them with older ones later.
  guard.Release();
  return 0;
}
