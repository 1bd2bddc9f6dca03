#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace ww {

// The system's own words for an error code of GetLastError, UTF-8, with the code:
// "Access denied. (error 5)".
std::string SystemErrorText(std::uint32_t code);

// The thread's last error as an error_code of the system category.
std::error_code LastSystemError();

}  // namespace ww
