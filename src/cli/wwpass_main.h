#pragma once

#include <string>
#include <vector>

namespace ww {

// wwpass with its arguments (the program's name left off) in UTF-8, on standard streams that
// pass bytes unchanged; the exit status.
int WwpassMain(const std::vector<std::string>& arguments);

}  // namespace ww
