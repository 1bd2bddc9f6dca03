/*
 * Gives the local time, from a replacement function while one is set and otherwise from the system
 * clock; the replacement is shared by the whole process.
 */
#include "services/local_clock.h"

#include <utility>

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
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void OverrideLocalTime(std::function<std::tm()> clock) {
  ClockOverride() = std::move(clock);
}

}  // namespace ww
