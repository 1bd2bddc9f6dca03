#pragma once

#include <ctime>
#include <functional>

namespace ww {

// The current local date and time, broken down.
std::tm CurrentLocalTime();

// Lets tests stand in for the clock; an empty function restores the system clock.
void OverrideLocalTime(std::function<std::tm()> clock);

}  // namespace ww
