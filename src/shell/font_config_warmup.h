#pragma once

#include <functional>
#include <thread>

namespace ww {

// Reads the system's font configuration on a second core while the application object connects
// to the window system. Parsing it takes milliseconds, and the window's first text would
// otherwise wait for all of it. Waiting (or destruction) joins the reader; afterwards the toolkit
// finds the configuration loaded. Without a thread to spare the toolkit reads it itself.
class TFontConfigWarmUp {
 public:
  TFontConfigWarmUp();
  // Runs `read` instead of loading the font configuration, for tests.
  explicit TFontConfigWarmUp(std::function<void()> read);
  ~TFontConfigWarmUp();
  TFontConfigWarmUp(const TFontConfigWarmUp&) = delete;
  TFontConfigWarmUp& operator=(const TFontConfigWarmUp&) = delete;

  void Wait();

 private:
  std::thread reader_;
};

}  // namespace ww
