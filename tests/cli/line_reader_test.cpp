#include "cli/line_reader.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ww {
namespace {

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<std::string> ReadAll(const std::string& content, std::size_t maxLineBytes,
                                 TLineReader::TUnits units = TLineReader::TUnits::Bytes) {
  std::unique_ptr<std::FILE, TFileCloser> file(std::tmpfile());
  std::fwrite(content.data(), 1, content.size(), file.get());
  std::fflush(file.get());
  std::rewind(file.get());
  TLineReader reader(file.get(), maxLineBytes);
  reader.SetUnits(units);
  std::vector<std::string> lines;
  for (std::string line; reader.Next(line);) {
    lines.push_back(line);
  }
  EXPECT_FALSE(reader.Failed());
  return lines;
}

using TLines = std::vector<std::string>;

TEST(TLineReader, SplitsAtLineFeedsWhateverTheBytes) {
  struct TCase {
    const char* Name;
    std::string Content;
    TLines Lines;
  };
  const TCase cases[] = {
      {"nothing", "", {}},
      {"one empty line", "\n", {""}},
      {"no final line feed", "a\nb", {"a", "b"}},
      {"empty lines kept", "\n\na\n\n", {"", "", "a", ""}},
      {"CR LF", "a\r\nb\r\n\r\n", {"a", "b", ""}},
      {"lone CR stays", "a\rb\n", {"a\rb"}},
      {"NUL bytes", std::string("\0x\0\n\xff", 5), {std::string("\0x\0", 3), "\xff"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ReadAll(c.Content, 100), c.Lines);
  }
}

TEST(TLineReader, KeepsTheStartOfLongLinesAndTheNextLineWhole) {
  const std::string longLine(300000, 'x');  // longer than one read block
  EXPECT_EQ(ReadAll(longLine + "\nnext\n", 10), (TLines{"xxxxxxxxxx", "next"}));
  EXPECT_EQ(ReadAll("abcde\r\n", 5), (TLines{"abcde"}));
  EXPECT_EQ(ReadAll("abcd\r\n", 5), (TLines{"abcd"}));
  // This CR is not the line's end but an inner byte that happens to be the last one kept.
  EXPECT_EQ(ReadAll("abcd\rX\n", 5), (TLines{"abcd\r"}));
}

// A UTF-16 line ends at the unit LF only: a byte 0A inside another unit (《 is 0A 30 in
// little-endian order) is part of a letter.
TEST(TLineReader, SplitsUtf16AtTheLineFeedUnitOfItsByteOrder) {
  using enum TLineReader::TUnits;
  const std::string le(
      "\x0A\x30"
      "A\0"
      "\r\0\n\0"
      "B\0",
      10);
  EXPECT_EQ(ReadAll(le, 100, Utf16Le), (TLines{std::string("\x0A\x30"
                                                           "A\0",
                                                           4),
                                               std::string("B\0", 2)}));
  const std::string be(
      "\x30\x0A"
      "\0A"
      "\0\n"
      "\0\r\0\n",
      10);
  EXPECT_EQ(ReadAll(be, 100, Utf16Be), (TLines{std::string("\x30\x0A\0A", 4), ""}));
  // An odd byte at the end stays, so that the line does not decode and says so.
  EXPECT_EQ(ReadAll(std::string("A\0B", 3), 100, Utf16Le), (TLines{std::string("A\0B", 3)}));
  EXPECT_EQ(ReadAll(std::string("A\0B\0C\0\n\0", 8), 4, Utf16Le),
            (TLines{std::string("A\0B\0", 4)}));
}

TEST(TLineReader, PeeksAtTheStartAndSkipsAByteOrderMark) {
  std::unique_ptr<std::FILE, TFileCloser> file(std::tmpfile());
  const std::string content =
      "\xEF\xBB\xBF"
      "ab\ncd";
  std::fwrite(content.data(), 1, content.size(), file.get());
  std::fflush(file.get());
  std::rewind(file.get());
  TLineReader reader(file.get(), 100);
  EXPECT_EQ(reader.Peek(3), content);
  reader.Skip(3);
  std::string line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "ab");
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "cd");
  EXPECT_FALSE(reader.Next(line));
}

}  // namespace
}  // namespace ww
