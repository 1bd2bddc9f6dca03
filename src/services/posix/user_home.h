#pragma once

#include <string>

namespace ww {

// The running user's home folder as the user database has it, whatever HOME says; empty when
// the database knows none.
std::string HomeFromUserDatabase();

}  // namespace ww
