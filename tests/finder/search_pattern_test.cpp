#include "finder/search_pattern.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/letters.h"
#include "entry/sjis.h"

namespace ww {
namespace {

// The letters a pattern fixes, UTF-8, with "？" for a wildcard.
std::string Spelled(const TLetterSets& letters) {
  std::string text;
  for (int p = 1; p <= PasswordLength; ++p) {
    const TLetterSet set = letters[p - 1];
    text += set == AnyLetter ? std::string("？")
                             : SjisToUtf8(AlphabetOf(p).Letters[std::countr_zero(set)]);
  }
  return text;
}

TEST(SearchPattern, FoldsLikeThePasswordFieldWithWildcards) {
  struct TCase {
    const char* Input;
    const char* Letters;
  };
  const std::vector<TCase> cases = {
      {"イワイワイワイワイワ????", "イワイワイワイワイワ？？？？"},
      {"いわいわい　わいわいわ　？？？？", "イワイワイワイワイワ？？？？"},
      {"ｲﾜｲﾜｲ ﾜｲﾜｲﾜ ?？?？", "イワイワイワイワイワ？？？？"},
      {"ガパぁっ？ヲ？ン？ン？ン？ン", "カハアツ？ヲ？ン？ン？ン？ン"},
      {"ｶﾞﾊﾟｧｯ？ｦ？ﾝ？ﾝ？ﾝ？ﾝ", "カハアツ？ヲ？ン？ン？ン？ン"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TSearchPattern pattern = ParseSearchPattern(c.Input);
    EXPECT_TRUE(pattern.Ok);
    EXPECT_TRUE(pattern.Lines.empty());
    EXPECT_EQ(Spelled(pattern.Letters), c.Letters);
  }
}

TEST(SearchPattern, NamesWhatCannotBeUsed) {
  struct TCase {
    const char* Input;
    std::vector<std::string> Lines;
  };
  const std::vector<TCase> cases = {
      {"ワ?????????????", {"1文字目（奇数）に使える文字は「ア～ミ」です（「ワ」は使えません）。"}},
      {"?ア????????????", {"2文字目（偶数）に使える文字は「ソ～ン」です（「ア」は使えません）。"}},
      {"??X???ー???????",
       {"3文字目の「X」はパスワードの文字ではありません。",
        "7文字目の「ー」はパスワードの文字ではありません。"}},
      {"?????????????", {"パターンは14文字にしてください（13文字あります）。"}},
      {"???????????????", {"パターンは14文字にしてください（15文字あります）。"}},
      {"", {"パターンは14文字にしてください（0文字あります）。"}},
      {"\xff?????????????", {"1文字目の「\uFFFD」はパスワードの文字ではありません。"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    const TSearchPattern pattern = ParseSearchPattern(c.Input);
    EXPECT_FALSE(pattern.Ok);
    EXPECT_EQ(pattern.Lines, c.Lines);
  }
}

}  // namespace
}  // namespace ww
