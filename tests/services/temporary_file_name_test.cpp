/*
 * Pins the exact form of temporary save names, both as they are made and as they are recognised
 * again.
 */
#include <gtest/gtest.h>

#include "services/atomic_file.h"

namespace ww {
namespace {

TEST(TemporaryFileName, AFormNoPersonWouldChooseThatTheCleanUpKnowsExactly) {
  // The number is written as 16 lowercase hex digits, with its leading zero kept.
  EXPECT_EQ(TemporaryFileName("wwanalyzer.ini", 0x0123456789abcdefu),
            ".wwanalyzer.ini.wwanalyzer-save-0123456789abcdef");
  EXPECT_TRUE(IsTemporaryFileName(TemporaryFileName("a.ini", ~0ull), "a.ini"));
  // Near misses: 15 digits, 17 digits, capitals, a letter past f, another file's name and no
  // leading dot.
  const std::string_view notOurs[] = {
      ".wwanalyzer.ini.backup",
      ".wwanalyzer.ini.before",
      ".wwanalyzer.ini.wwanalyzer-save-0123456789abcde",
      ".wwanalyzer.ini.wwanalyzer-save-0123456789abcdef0",
      ".wwanalyzer.ini.wwanalyzer-save-0123456789ABCDEF",
      ".wwanalyzer.ini.wwanalyzer-save-0123456789abcdeg",
      ".other.ini.wwanalyzer-save-0123456789abcdef",
      "wwanalyzer.ini.wwanalyzer-save-0123456789abcdef",
  };
  for (const std::string_view name : notOurs)
    EXPECT_FALSE(IsTemporaryFileName(name, "wwanalyzer.ini")) << name;
}

}  // namespace
}  // namespace ww
