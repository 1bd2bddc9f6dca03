/*
 * Checks how NormalizePassword folds Shift_JIS text to the two-byte katakana letters of the two
 * alphabets, to ？ or to nothing. Examples typed as UTF-8 pass through FoldUtf8, while sweeps over
 * the one-byte and two-byte codes compare the results with the letters gathered from the
 * alphabets. The remaining tests cover long input, a character cut off at the end, and the rules
 * that characters fold independently of their neighbours and that folding twice changes nothing
 * more.
 */
#include "entry/normalize_password.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "codec/letters.h"
#include "entry/sjis.h"

namespace ww {
namespace {

const std::string Question = "\x81\x48";  // ？

// The codes shown have at most four hex digits, so eight bytes hold them and the terminating zero.
std::string Hex(unsigned code) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", code);
  return text;
}

// The lead byte comes first, as in Shift_JIS text: 0x8341 gives the bytes 83 41, which is ア.
std::string TwoBytes(unsigned code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// Being a set, it counts a letter found in both alphabets once.
std::set<std::string> AlphabetLetters() {
  std::set<std::string> letters;
  for (const TAlphabetLetters* alphabet : {&OddLetters, &EvenLetters}) {
    letters.insert(alphabet->begin(), alphabet->end());
  }
  return letters;
}

// The gap between the two ranges, A0 to DF, is where Shift_JIS keeps its one-byte half-width
// katakana.
bool IsLeadByte(unsigned byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Folds text given as UTF-8 and shows the result as UTF-8, so failures read as kana.
std::string FoldUtf8(std::string_view utf8) {
  return SjisToUtf8(NormalizePassword(Utf8ToSjis(utf8)));
}

TEST(NormalizePassword, FoldsTypedKanaToTheGamesLetters) {
  struct TCase {
    std::string Typed;
    std::string Folded;
  };
  // ｶﾞｯﾂ ﾎﾟ is seven one-byte characters: the space and the two sound marks vanish, and the four
  // kana left give カツツホ.
  const TCase cases[] = {
      {"あいうえお　かきくけこ　さしすせ", "アイウエオカキクケコサシスセ"},
      {"ｶﾞｯﾂ ﾎﾟ", "カツツホ"},
      {"ヴァヵヶ", "ウアカケ"},
      {"ゐゑヰヱ", "イエイエ"},
      {"をヲｦんンﾝ", "ヲヲヲンンン"},
      {"ぱピﾌﾟべﾎ", "ハヒフヘホ"},
      {"ぁっゃゅょゎ", "アツヤユヨワ"},
      {"abc", "？？？"},
      {"", ""},
      {"　　　", ""},
      {" ", ""},
      {"ア イ　ウ", "アイウ"},
      {"ーｰ・？Ａ1漢｡", "？？？？？？？？"},
      {"ﾞﾟあ", "ア"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(FoldUtf8(c.Typed), c.Folded);
  }
}

TEST(NormalizePassword, KeepsEveryLetterBeyondFourteen) {
  const std::string sixteen = NormalizePassword(Utf8ToSjis("あいうえおかきくけこさしすせそた"));
  // Nothing is cut to the password's length: 16 letters of two bytes make 32. Below, each of the
  // 64 one-byte letters becomes a two-byte ？, which makes 128.
  EXPECT_EQ(sixteen.size(), 32u);
  const std::string sixtyFour(64, 'a');
  EXPECT_EQ(NormalizePassword(sixtyFour).size(), 128u);
}

// Every two-byte code, lead byte by lead byte: the hiragana block 829F..82F1 and the
// katakana block 8340..8396 (without 837F) fold to letters, 8140 to nothing, all else to ？.
TEST(NormalizePassword, EveryTwoByteCharacterFoldsByTheTable) {
  const std::set<std::string> letters = AlphabetLetters();
  std::set<std::string> reached;
  int folded = 0;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(lead)) {
      continue;
    }
    // The second byte takes all 256 values, including those that no Shift_JIS character has there;
    // such pairs must still give a single ？.
    for (unsigned second = 0; second <= 0xFF; ++second) {
      const unsigned code = lead * 256 + second;
      SCOPED_TRACE(Hex(code));
      const std::string out = NormalizePassword(TwoBytes(code));
      const bool kana = (code >= 0x829F && code <= 0x82F1) ||
                        (code >= 0x8340 && code <= 0x8396 && code != 0x837F);
      if (code == 0x8140) {
        EXPECT_EQ(out, "");
      } else if (kana) {
        // The result has to be exactly one letter: two letters run together would not be in the
        // set.
        EXPECT_EQ(letters.count(out), 1u);
        reached.insert(out);
        ++folded;
      } else {
        EXPECT_EQ(out, Question);
      }
    }
  }
  // Hiragana 829F to 82F1 are 83 codes; katakana 8340 to 8396 are 87, less the unused 837F, so 86.
  // Together that is 169.
  EXPECT_EQ(folded, 169);
  EXPECT_EQ(reached, letters);  // all 46 letters, and nothing else
  EXPECT_EQ(letters.size(), 46u);
}

TEST(NormalizePassword, EveryOneByteCharacterFoldsByTheTable) {
  const std::set<std::string> letters = AlphabetLetters();
  int folded = 0;
  for (unsigned byte = 0; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(Hex(byte));
    const std::string out = NormalizePassword(std::string(1, static_cast<char>(byte)));
    // The space and the two half-width sound marks, DE and DF, fold to nothing.
    if (byte == 0x20 || byte == 0xDE || byte == 0xDF) {
      EXPECT_EQ(out, "");
    } else if ((byte >= 0xA6 && byte <= 0xAF) || (byte >= 0xB1 && byte <= 0xDD)) {
      EXPECT_EQ(letters.count(out), 1u);
      ++folded;
    } else {
      // Also a lead byte standing alone at the end: some character that is no kana.
      EXPECT_EQ(out, Question);
    }
  }
  // A6 to AF are 10 codes and B1 to DD are 45. B0 between them is the long-vowel mark, which is no
  // letter and gives ？.
  EXPECT_EQ(folded, 55);
}

// Every input of the folding table, written as the user would type it.
TEST(NormalizePassword, EveryKanaFoldsToTheLetterOfItsSound) {
  const std::string plain =
      "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲ"
      "ン";
  // The ハ row stands twice, once for the voiced ば row and once for the half-voiced ぱ row, as in
  // the typed texts below.
  const std::string voiced = "カキクケコサシスセソタチツテトハヒフヘホハヒフヘホ";
  struct TCase {
    std::string Typed;
    std::string Folded;
  };
  const TCase cases[] = {
      {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわを"
       "ん",
       plain},
      {plain, plain},
      {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ", plain},
      {"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ", voiced},
      {"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ", voiced},
      {"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", voiced},
      {"ぁぃぅぇぉっゃゅょゎ", "アイウエオツヤユヨワ"},
      {"ァィゥェォッャュョヮヵヶ", "アイウエオツヤユヨワカケ"},
      {"ｧｨｩｪｫｯｬｭｮ", "アイウエオツヤユヨ"},
      {"ゐゑヰヱヴ", "イエイエウ"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(FoldUtf8(c.Typed), c.Folded);
  }
}

// A buffer of exactly the input's size, so that a read past its end is caught.
std::string FoldExact(std::string_view bytes) {
  const auto buffer = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  return NormalizePassword({buffer.get(), bytes.size()});
}

TEST(NormalizePassword, ALeadByteAtTheEndFoldsToOneQuestionMark) {
  const std::string a = "\x83\x41";  // ア
  for (const unsigned lead : {0x81u, 0x82u, 0x83u, 0x9Fu, 0xE0u, 0xFCu}) {
    SCOPED_TRACE(Hex(lead));
    const std::string loneLead(1, static_cast<char>(lead));
    EXPECT_EQ(FoldExact(loneLead), Question);
    EXPECT_EQ(FoldExact(a + loneLead), a + Question);
    EXPECT_EQ(FoldExact(a + a + loneLead), a + a + Question);
  }
  // Inside the text a lead byte takes the next byte as its second, whatever it is.
  EXPECT_EQ(FoldExact("\x82"
                      "A"
                      "\x83\x41"),
            Question + a);
  // The space belongs to the pair here, so it does not vanish as it would alone.
  EXPECT_EQ(FoldExact("\x82"
                      " "),
            Question);
}

// One sample of every kind of character.
const std::vector<std::string> Samples = {
    "\x83\x41", "\x82\xA0", "\x83\x94", "\xB1", "\xDE",     "\xDF",     " ",        "\x81\x40",
    "\x81\x48", "\x81\x5B", "\x88\x9F", "A",    "1",        "\n",       "\xA1",     "\xB0",
    "\xFD",     "\x80",     "\xA0",     "\xFF", "\xE0\x40", "\x82\x40", "\x83\x7F", "\x82\xF2",
};

// The samples are whole characters on purpose. A lone lead byte as the first of a pair would
// swallow a byte of the second, and the two sides would differ.
TEST(NormalizePassword, FoldsACharacterAtATime) {
  for (const std::string& a : Samples) {
    for (const std::string& b : Samples) {
      SCOPED_TRACE(testing::Message()
                   << "a " << testing::PrintToString(a) << " b " << testing::PrintToString(b));
      // For B1 and DE, a half-width ｱ and a sound mark, both sides are ア: the mark folds to
      // nothing whatever stands before it.
      EXPECT_EQ(NormalizePassword(a + b), NormalizePassword(a) + NormalizePassword(b));
    }
  }
}

TEST(NormalizePassword, IsIdempotentOnItsOutputAndOnTheDisplayForm) {
  std::string everything;
  for (const std::string& sample : Samples) {
    everything += sample;
  }
  const std::vector<std::string> inputs = {
      everything,
      Utf8ToSjis("あいうえお　かきくけこ　さしすせ"),
      Utf8ToSjis("ツソアタイツアヤアタエツツソ"),
      Utf8ToSjis("ｶﾞｯﾂ ﾎﾟｱｲｳ漢字"),
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input));
    const std::string folded = NormalizePassword(input);
    // Letters fold to themselves and ？ to ？, so a second pass must leave the text as it is.
    EXPECT_EQ(NormalizePassword(folded), folded);
    const std::string first14 = folded.substr(0, PasswordTextBytes);
    // Whatever GroupPassword adds for display has to fold to nothing, so that the grouped text
    // leads back to the same letters.
    EXPECT_EQ(NormalizePassword(GroupPassword(first14)), first14);
  }
}

}  // namespace
}  // namespace ww
