#include "services/local_clock.h"

#include <utility>

#include "services/platform_seams.h"

namespace ww {
namespace {

std::function<std::tm()>& ClockOverride() {
  static std::function<std::tm()> clock;
  return clock;
}

}  // namespace

std::tm CurrentLocalTime() {
  if (ClockOverride()) {
    return ClockOverride()();
  }
  return SystemLocalTime(std::time(nullptr));
}

void OverrideLocalTime(std::function<std::tm()> clock) {
  ClockOverride() = std::move(clock);
}

}  // namespace ww
