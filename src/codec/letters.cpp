#include "codec/letters.h"

#include <algorithm>
#include <functional>

namespace ww {

namespace {

// Every letter of both alphabets is a full-width katakana with the lead byte 83; the
// alphabets are listed by trail byte, value 0 first, in ascending code order.
constexpr unsigned char LetterLeadByte = 0x83;
using TTrailBytes = std::array<unsigned char, 32>;

constexpr TTrailBytes OddTrailBytes = {
    0x41, 0x43, 0x45, 0x47, 0x49, 0x4A, 0x4C, 0x4E,  // ア イ ウ エ オ カ キ ク
    0x50, 0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E,  // ケ コ サ シ ス セ ソ タ
    0x60, 0x63, 0x65, 0x67, 0x69, 0x6A, 0x6B, 0x6C,  // チ ツ テ ト ナ ニ ヌ ネ
    0x6D, 0x6E, 0x71, 0x74, 0x77, 0x7A, 0x7D, 0x7E,  // ノ ハ ヒ フ ヘ ホ マ ミ
};
constexpr TTrailBytes EvenTrailBytes = {
    0x5C, 0x5E, 0x60, 0x63, 0x65, 0x67, 0x69, 0x6A,  // ソ タ チ ツ テ ト ナ ニ
    0x6B, 0x6C, 0x6D, 0x6E, 0x71, 0x74, 0x77, 0x7A,  // ヌ ネ ノ ハ ヒ フ ヘ ホ
    0x7D, 0x7E, 0x80, 0x81, 0x82, 0x84, 0x86, 0x88,  // マ ミ ム メ モ ヤ ユ ヨ
    0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8F, 0x92, 0x93,  // ラ リ ル レ ロ ワ ヲ ン
};

constexpr std::array<char, 64> SpellLetters(const TTrailBytes& trails) {
  std::array<char, 64> bytes{};
  for (std::size_t i = 0; i < trails.size(); ++i) {
    bytes[2 * i] = static_cast<char>(LetterLeadByte);
    bytes[2 * i + 1] = static_cast<char>(trails[i]);
  }
  return bytes;
}

constexpr std::array<char, 64> OddLetterBytes = SpellLetters(OddTrailBytes);
constexpr std::array<char, 64> EvenLetterBytes = SpellLetters(EvenTrailBytes);

constexpr TAlphabetLetters ViewLetters(const std::array<char, 64>& bytes) {
  TAlphabetLetters letters{};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    letters[i] = std::string_view(bytes.data() + 2 * i, 2);
  }
  return letters;
}

// Trail byte -> letter value, NoLetter where the byte is no letter of the alphabet.
using TLetterIndex = std::array<TLetterValue, 256>;

constexpr TLetterIndex IndexLetters(const TTrailBytes& trails) {
  TLetterIndex index{};
  index.fill(NoLetter);
  for (std::size_t value = 0; value < trails.size(); ++value) {
    index[trails[value]] = static_cast<TLetterValue>(value);
  }
  return index;
}

constexpr TLetterIndex OddIndex = IndexLetters(OddTrailBytes);
constexpr TLetterIndex EvenIndex = IndexLetters(EvenTrailBytes);

constexpr bool Ascending(const TTrailBytes& trails) {
  return std::adjacent_find(trails.begin(), trails.end(), std::greater_equal<>{}) == trails.end();
}
// Ascending order makes the trail byte a unique key and the first and last letters the
// bounds of the range test.
static_assert(Ascending(OddTrailBytes) && Ascending(EvenTrailBytes));

constexpr bool IsOdd(int position) {
  return position % 2 != 0;
}

constexpr TLetterValue ValueOf(std::string_view unit, const TLetterIndex& index) {
  if (unit.size() != 2 || static_cast<unsigned char>(unit[0]) != LetterLeadByte) {
    return NoLetter;
  }
  return index[static_cast<unsigned char>(unit[1])];
}

constexpr std::string_view FullWidthSpace = "\x81\x40";
constexpr std::size_t SecondGapBefore = 20;  // bytes of letters 1 to 10
constexpr std::size_t FirstGapBefore = 10;   // bytes of letters 1 to 5

void InsertOrAppend(std::string& text, std::size_t at, std::string_view insertion) {
  text.insert(std::min(at, text.size()), insertion);
}

}  // namespace

constexpr TAlphabetLetters OddLetters = ViewLetters(OddLetterBytes);
constexpr TAlphabetLetters EvenLetters = ViewLetters(EvenLetterBytes);

const TAlphabet OddAlphabet{OddLetters, "奇", "ア～ミ"};
const TAlphabet EvenAlphabet{EvenLetters, "偶", "ソ～ン"};

TLetterValue LetterValueAt(std::string_view unit, int position) {
  return ValueOf(unit, IsOdd(position) ? OddIndex : EvenIndex);
}

bool LettersToCode(std::string_view text, TPasswordCode& code) {
  bool allLetters = true;
  for (int position = 1; position <= PasswordLength; ++position) {
    const TLetterValue value = LetterValueAt(UnitOf(text, position), position);
    code[position - 1] = value;
    allLetters = allLetters && value != NoLetter;
  }
  return allLetters;
}

TPasswordText CodeToLetters(const TPasswordCode& code) {
  TPasswordText text;
#pragma GCC unroll 14
  for (std::size_t i = 0; i < code.size(); ++i) {
    const TAlphabetLetters& letters = IsOdd(static_cast<int>(i) + 1) ? OddLetters : EvenLetters;
    const TLetterValue value = code[i];
    const std::string_view letter = value < letters.size() ? letters[value] : UnknownLetter;
    text.Bytes[2 * i] = letter[0];
    text.Bytes[2 * i + 1] = letter[1];
  }
  return text;
}

std::string GroupPassword(std::string_view text) {
  std::string grouped(text);
  InsertOrAppend(grouped, SecondGapBefore, FullWidthSpace);
  InsertOrAppend(grouped, FirstGapBefore, FullWidthSpace);
  return grouped;
}

}  // namespace ww
