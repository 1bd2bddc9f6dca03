/*
 * Turns a time stamp into local calendar fields through localtime_s.
 */
#include <ctime>

#include "services/platform_seams.h"

namespace ww {

std::tm SystemLocalTime(std::time_t time) {
  std::tm local{};
  localtime_s(&local, &time);
  return local;
}

}  // namespace ww
