#pragma once

namespace ww::test {

// The wwpass that these tests run, named on their command line (--wwpass=PATH).
extern const char* ProgramUnderTest;

}  // namespace ww::test
