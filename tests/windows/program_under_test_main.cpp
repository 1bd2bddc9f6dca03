// The wwpass tests built once more, for a wwpass that the command line names: the Windows build
// runs them against wwpass.exe under Wine, through a script that starts it there.
#include <cstdio>
#include <string_view>

#include <gtest/gtest.h>

#include "program_under_test.h"

const char* ww::test::ProgramUnderTest = nullptr;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  constexpr std::string_view Option = "--wwpass=";
  if (argc != 2 || !std::string_view(argv[1]).starts_with(Option) ||
      std::string_view(argv[1]).size() == Option.size()) {
    std::fputs("usage: wwpass_program_tests --wwpass=PATH [GoogleTest options]\n", stderr);
    return 2;
  }
  ww::test::ProgramUnderTest = argv[1] + Option.size();
  return RUN_ALL_TESTS();
}
