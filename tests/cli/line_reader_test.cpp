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

std::vector<std::string> ReadAll(const std::string& content, std::size_t maxLineBytes) {
  std::unique_ptr<std::FILE, TFileCloser> file(std::tmpfile());
  std::fwrite(content.data(), 1, content.size(), file.get());
  std::fflush(file.get());
  std::rewind(file.get());
  TLineReader reader(file.get(), maxLineBytes);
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

}  // namespace
}  // namespace ww
