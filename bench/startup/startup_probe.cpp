// Measures a window program's start-up on the current X display: the time from spawning it to
// the mapping of its first top-level window, and its peak resident memory (VmHWM) once the
// window stands. Then closes the window as a window manager would and waits for the exit.
//
//   startup_probe RUNS PROGRAM...   prints, one line per program in the order given, the median
//                                   milliseconds and the median VmHWM in KiB
//
// Each program runs from a private folder holding a copy of it, emptied of everything else
// before every run, so each run is a first start (no settings file beside the program). The
// copy is made once, so neither copying nor a wrapper shell is part of what is measured.
//
// The programs see only the environment the probe gives them: the display and the session bus
// it runs with, a UTF-8 locale, and a private home, runtime folder and instance lock, so that
// a copy of the program the user runs meanwhile or an exported QT_QPA_PLATFORM cannot change
// what is measured.
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/wm_delete.h"
#include "support/temp_folder.h"

namespace {

// NAME=VALUE entries, the only environment a measured program gets.
std::vector<std::string> ProgramEnvironment(const ww::test::TTempFolder& home) {
  std::vector<std::string> env = {"LANG=C.UTF-8", "HOME=" + home.Path(),
                                  "XDG_RUNTIME_DIR=" + home.Path(),
                                  "WWANALYZER_LOCK=" + home / "wwanalyzer.lock"};
  for (const char* name : {"DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) {
    if (const char* value = std::getenv(name))
      env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stol(line.substr(6));
  }
  return -1;
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A copy of the program alone in a folder of its own.
class TProgramFolder {
 public:
  explicit TProgramFolder(const std::filesystem::path& program)
      : folder_("startup"), program_(folder_ / program.filename().string()) {
    std::filesystem::copy_file(program, program_);
  }

  // Removes what the last run left beside the program.
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      if (entry.path() != program_)
        std::filesystem::remove_all(entry.path());
    }
  }
  const std::filesystem::path& Program() const { return program_; }

 private:
  ww::test::TTempFolder folder_;
  std::filesystem::path program_;
};

struct TSample {
  double Millis;
  long PeakKiB;
};

// One start of the program: spawn, wait for its first top-level window to be mapped, let it
// settle, read its peak memory, then close it as a window manager would.
bool MeasureOnce(Display* display, const char* program, const std::vector<std::string>& env,
                 TSample& sample) {
  char* child[] = {const_cast<char*>(program), nullptr};
  std::vector<char*> envp;
  for (const std::string& entry : env)
    envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, program, nullptr, nullptr, child, envp.data()) != 0) {
    std::fprintf(stderr, "startup_probe: cannot start %s\n", program);
    return false;
  }
  Window window = 0;
  // A program that ends before it shows a window must not leave the probe waiting.
  int status = 0;
  while (window == 0) {
    if (XPending(display) == 0) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        std::fprintf(stderr, "startup_probe: %s ended before showing a window\n", program);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect)
      window = event.xmap.window;
  }
  sample.Millis =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  sample.PeakKiB = PeakResidentKiB(pid);
  ww::e2e::SendWmDelete(display, window);
  waitpid(pid, &status, 0);
  XSync(display, True);  // drop the events of this run
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup_probe RUNS PROGRAM...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const int programs = argc - 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_probe: cannot open display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  // The programs take turns, so that a change in the machine's load during the measurement
  // falls on all of them alike instead of biasing their ratio.
  const ww::test::TTempFolder home("startup-run");
  const std::vector<std::string> env = ProgramEnvironment(home);
  std::vector<std::unique_ptr<TProgramFolder>> folders;
  for (int p = 0; p < programs; ++p)
    folders.push_back(std::make_unique<TProgramFolder>(argv[2 + p]));
  std::vector<std::vector<double>> millis(programs);
  std::vector<std::vector<long>> memory(programs);
  for (int run = 0; run < runs; ++run) {
    for (int p = 0; p < programs; ++p) {
      folders[p]->Clear();
      TSample sample{};
      if (!MeasureOnce(display, folders[p]->Program().c_str(), env, sample))
        return 1;
      millis[p].push_back(sample.Millis);
      memory[p].push_back(sample.PeakKiB);
    }
  }
  for (int p = 0; p < programs; ++p)
    std::printf("%.1f ms %ld KiB\n", Median(millis[p]), Median(memory[p]));
  XCloseDisplay(display);
  return 0;
}
