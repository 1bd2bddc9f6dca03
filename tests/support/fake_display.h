#pragma once

#include <string>

namespace ww::test {

// How a fake display meets a client: every connection refused (a port bound only), or accepted
// and never answered (a stale forwarding).
enum class TFakeDisplayKind { Refusing, Silent };

// A TCP port of the test's own on 127.0.0.1 in the X range, named as display "127.0.0.1:<n>",
// so that no real display and no other test's is touched.
class TFakeDisplay {
 public:
  explicit TFakeDisplay(TFakeDisplayKind kind);
  ~TFakeDisplay();
  TFakeDisplay(const TFakeDisplay&) = delete;
  TFakeDisplay& operator=(const TFakeDisplay&) = delete;

  std::string Name() const { return "127.0.0.1:" + std::to_string(number_); }
  // A free port was found and bound.
  bool Ready() const { return fd_ >= 0 && number_ >= 0; }

 private:
  int fd_ = -1;
  int number_ = -1;
};

}  // namespace ww::test
