#include "entry/romaji.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "entry/utf8_character.h"

namespace ww {
namespace {

// Latin must be lower-case ASCII, because Match looks it up with lower-cased letters.
// RomajiReading compares a single character with Kana, so rows of two kana serve ReadRomaji alone.
struct TRomajiSyllable {
  std::string_view Latin;
  std::string_view Kana;
};

// The syllables of Hepburn and kunrei (Nihon-shiki's di and du included), the input methods'
// x- and l- spellings of small kana, and the foreign-sound spellings (fa, va, che …) that a
// player may use. Voiced and small kana fold to the game's letters afterwards, as typed kana do.
// A kana's first spelling here is Hepburn's, the one a reading of the letters writes.
constexpr auto Syllables = std::to_array<TRomajiSyllable>({
    {"a", "ア"},     {"i", "イ"},     {"u", "ウ"},     {"e", "エ"},     {"o", "オ"},
    {"ka", "カ"},    {"ki", "キ"},    {"ku", "ク"},    {"ke", "ケ"},    {"ko", "コ"},
    {"ga", "ガ"},    {"gi", "ギ"},    {"gu", "グ"},    {"ge", "ゲ"},    {"go", "ゴ"},
    {"sa", "サ"},    {"shi", "シ"},   {"si", "シ"},    {"su", "ス"},    {"se", "セ"},
    {"so", "ソ"},    {"za", "ザ"},    {"ji", "ジ"},    {"zi", "ジ"},    {"zu", "ズ"},
    {"ze", "ゼ"},    {"zo", "ゾ"},    {"ta", "タ"},    {"chi", "チ"},   {"ti", "チ"},
    {"tsu", "ツ"},   {"tu", "ツ"},    {"te", "テ"},    {"to", "ト"},    {"da", "ダ"},
    {"di", "ヂ"},    {"du", "ヅ"},    {"de", "デ"},    {"do", "ド"},    {"na", "ナ"},
    {"ni", "ニ"},    {"nu", "ヌ"},    {"ne", "ネ"},    {"no", "ノ"},    {"ha", "ハ"},
    {"hi", "ヒ"},    {"fu", "フ"},    {"hu", "フ"},    {"he", "ヘ"},    {"ho", "ホ"},
    {"ba", "バ"},    {"bi", "ビ"},    {"bu", "ブ"},    {"be", "ベ"},    {"bo", "ボ"},
    {"pa", "パ"},    {"pi", "ピ"},    {"pu", "プ"},    {"pe", "ペ"},    {"po", "ポ"},
    {"ma", "マ"},    {"mi", "ミ"},    {"mu", "ム"},    {"me", "メ"},    {"mo", "モ"},
    {"ya", "ヤ"},    {"yu", "ユ"},    {"yo", "ヨ"},    {"ra", "ラ"},    {"ri", "リ"},
    {"ru", "ル"},    {"re", "レ"},    {"ro", "ロ"},    {"wa", "ワ"},    {"wi", "ヰ"},
    {"we", "ヱ"},    {"wo", "ヲ"},    {"kya", "キャ"}, {"kyu", "キュ"}, {"kyo", "キョ"},
    {"gya", "ギャ"}, {"gyu", "ギュ"}, {"gyo", "ギョ"}, {"sya", "シャ"}, {"syu", "シュ"},
    {"syo", "ショ"}, {"sha", "シャ"}, {"shu", "シュ"}, {"sho", "ショ"}, {"she", "シェ"},
    {"zya", "ジャ"}, {"zyu", "ジュ"}, {"zyo", "ジョ"}, {"ja", "ジャ"},  {"ju", "ジュ"},
    {"jo", "ジョ"},  {"je", "ジェ"},  {"jya", "ジャ"}, {"jyu", "ジュ"}, {"jyo", "ジョ"},
    {"tya", "チャ"}, {"tyu", "チュ"}, {"tyo", "チョ"}, {"cha", "チャ"}, {"chu", "チュ"},
    {"cho", "チョ"}, {"che", "チェ"}, {"cya", "チャ"}, {"cyu", "チュ"}, {"cyo", "チョ"},
    {"dya", "ヂャ"}, {"dyu", "ヂュ"}, {"dyo", "ヂョ"}, {"nya", "ニャ"}, {"nyu", "ニュ"},
    {"nyo", "ニョ"}, {"hya", "ヒャ"}, {"hyu", "ヒュ"}, {"hyo", "ヒョ"}, {"bya", "ビャ"},
    {"byu", "ビュ"}, {"byo", "ビョ"}, {"pya", "ピャ"}, {"pyu", "ピュ"}, {"pyo", "ピョ"},
    {"mya", "ミャ"}, {"myu", "ミュ"}, {"myo", "ミョ"}, {"rya", "リャ"}, {"ryu", "リュ"},
    {"ryo", "リョ"}, {"fa", "ファ"},  {"fi", "フィ"},  {"fe", "フェ"},  {"fo", "フォ"},
    {"va", "ヴァ"},  {"vi", "ヴィ"},  {"vu", "ヴ"},    {"ve", "ヴェ"},  {"vo", "ヴォ"},
    {"xa", "ァ"},    {"xi", "ィ"},    {"xu", "ゥ"},    {"xe", "ェ"},    {"xo", "ォ"},
    {"la", "ァ"},    {"li", "ィ"},    {"lu", "ゥ"},    {"le", "ェ"},    {"lo", "ォ"},
    {"xya", "ャ"},   {"xyu", "ュ"},   {"xyo", "ョ"},   {"lya", "ャ"},   {"lyu", "ュ"},
    {"lyo", "ョ"},   {"xtu", "ッ"},   {"ltu", "ッ"},   {"xtsu", "ッ"},  {"ltsu", "ッ"},
    {"xwa", "ヮ"},   {"lwa", "ヮ"},   {"xka", "ヵ"},   {"lka", "ヵ"},   {"xke", "ヶ"},
    {"lke", "ヶ"},
});

constexpr std::string_view SyllabicN = "ン";
constexpr std::string_view DoubledConsonant = "ッ";
constexpr std::string_view IdeographicSpace = "　";

// The longest length Match tries, 4 with this table ("xtsu", "ltsu"). It follows the table when a
// longer spelling is added.
constexpr std::size_t LongestSyllable = [] {
  std::size_t longest = 0;
  for (const TRomajiSyllable& syllable : Syllables) {
    longest = std::max(longest, syllable.Latin.size());
  }
  return longest;
}();

// One character of the input: its bytes, and the lower-case ASCII letter it stands for
// (full-width Latin letters too), or 0 when it is no Latin letter.
struct TTypedCharacter {
  // A view into the text given to the reader, which has to outlive it.
  std::string_view Bytes;
  char Letter = 0;
};

char LatinLetterOf(char32_t c) {
  if (c >= U'Ａ' && c <= U'Ｚ') {
    c = c - U'Ａ' + U'a';
  } else if (c >= U'ａ' && c <= U'ｚ') {
    c = c - U'ａ' + U'a';
  } else if (c >= U'A' && c <= U'Z') {
    c = c - U'A' + U'a';
  }
  return c >= U'a' && c <= U'z' ? static_cast<char>(c) : 0;
}

std::vector<TTypedCharacter> SplitCharacters(std::string_view utf8) {
  std::vector<TTypedCharacter> characters;
  for (std::size_t at = 0; at < utf8.size();) {
    const TUtf8Character c = ReadUtf8Character(utf8.substr(at));
    // Bytes that are not well-formed UTF-8 get letter 0 and so pass through as they are.
    characters.push_back(
        {utf8.substr(at, c.Length), c.WellFormed ? LatinLetterOf(c.CodePoint) : '\0'});
    at += c.Length;
  }
  return characters;
}

bool IsVowel(char letter) {
  // '\0', which LetterAt gives past the end or at a non-letter, is not found here; that is how a
  // final n becomes ン.
  return std::string_view("aeiou").find(letter) != std::string_view::npos;
}

bool StartsSyllableAfterN(char letter) {
  return IsVowel(letter) || letter == 'y';
}

// Whether some syllable, or a doubled consonant before one, begins with these letters and goes
// on: what a player typing key by key has not finished yet.
bool BeginsSyllable(std::string_view latin) {
  const auto begins = [](std::string_view start) {
    return std::any_of(Syllables.begin(), Syllables.end(), [&](const TRomajiSyllable& s) {
      return s.Latin.size() > start.size() && s.Latin.starts_with(start);
    });
  };
  if (latin.empty()) {
    return false;
  }
  const bool doubled = latin.size() >= 2 && !IsVowel(latin[0]) && latin[0] != 'n' &&
                       (latin[1] == latin[0] || (latin[0] == 't' && latin[1] == 'c'));
  return begins(latin) || (doubled && begins(latin.substr(1)));
}

// A reader over the characters with the letters they stand for.
class TRomajiReader {
 public:
  explicit TRomajiReader(std::string_view utf8) : characters_(SplitCharacters(utf8)) {}

  std::vector<TRomajiPiece> Read() {
    std::vector<TRomajiPiece> pieces;
    while (at_ < characters_.size()) {
      const std::size_t start = at_;
      waiting_ = false;
      const std::string_view kana = Next();
      pieces.push_back({Span(start, at_), kana, waiting_});
    }
    return pieces;
  }

 private:
  char LetterAt(std::size_t offset) const {
    const std::size_t index = at_ + offset;
    return index < characters_.size() ? characters_[index].Letter : '\0';
  }

  // The bytes of the characters from `from` up to `to`.
  std::string_view Span(std::size_t from, std::size_t to) const {
    const std::string_view first = characters_[from].Bytes;
    const std::string_view last = characters_[to - 1].Bytes;
    return {first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())};
  }

  std::string_view Take(std::size_t count, std::string_view kana) {
    at_ += count;
    return kana;
  }

  std::string_view Next() {
    const char letter = LetterAt(0);
    if (letter == '\0') {
      return Take(1, characters_[at_].Bytes);
    }
    if (letter == 'n' && characters_.size() > at_ + 1 && characters_[at_ + 1].Bytes == "'") {
      return Take(2, SyllabicN);
    }
    if (letter == 'n' && LetterAt(1) == 'y' && at_ + 2 == characters_.size()) {
      // "ny" typed on its way to ニャ: ン stands for the ニ until the vowel comes, so that the
      // letters do not shrink by one and grow again.
      return Take(1, SyllabicN);
    }
    if (letter == 'n' && !StartsSyllableAfterN(LetterAt(1))) {
      // "nn" before a vowel leaves its second n to the syllable that follows.
      const bool doubled = LetterAt(1) == 'n' && !StartsSyllableAfterN(LetterAt(2));
      return Take(doubled ? 2 : 1, SyllabicN);
    }
    if (letter == 'm' && (LetterAt(1) == 'b' || LetterAt(1) == 'p')) {
      return Take(1, SyllabicN);  // Hepburn's "shimbun"
    }
    const bool doubled =
        !IsVowel(letter) && (LetterAt(1) == letter || (letter == 't' && LetterAt(1) == 'c'));
    if (doubled && Match(1)) {
      return Take(1, DoubledConsonant);
    }
    if (const TRomajiSyllable* syllable = Match(0)) {
      return Take(syllable->Latin.size(), syllable->Kana);
    }
    if (const std::size_t waiting = WaitingLetters(); waiting > 0) {
      waiting_ = true;
      return Take(waiting, Span(at_, at_ + waiting));  // passes through as typed
    }
    return Take(1, characters_[at_].Bytes);
  }

  // How many letters from here on are a syllable still being typed: all the rest of the text
  // when it is letters that begin one, else none.
  std::size_t WaitingLetters() const {
    if (characters_.size() - at_ > LongestSyllable) {
      return 0;  // longer than any beginning of a syllable
    }
    std::string latin;
    for (std::size_t i = at_; i < characters_.size(); ++i) {
      if (characters_[i].Letter == '\0') {
        return 0;
      }
      latin += characters_[i].Letter;
    }
    return BeginsSyllable(latin) ? latin.size() : 0;
  }

  // The longest syllable spelt from the given offset on.
  const TRomajiSyllable* Match(std::size_t offset) const {
    for (std::size_t length = LongestSyllable; length > 0; --length) {
      std::string latin;
      for (std::size_t i = 0; i < length && LetterAt(offset + i) != '\0'; ++i) {
        latin += LetterAt(offset + i);
      }
      // The letters ended before this length, so a shorter one is tried.
      if (latin.size() != length) {
        continue;
      }
      const auto found = std::find_if(Syllables.begin(), Syllables.end(),
                                      [&](const TRomajiSyllable& s) { return s.Latin == latin; });
      if (found != Syllables.end()) {
        return &*found;
      }
    }
    return nullptr;
  }

  std::vector<TTypedCharacter> characters_;
  std::size_t at_ = 0;
  bool waiting_ = false;  // the piece being read is a syllable not yet typed to its end
};

}  // namespace

std::vector<TRomajiPiece> ReadRomajiPieces(std::string_view utf8) {
  return TRomajiReader(utf8).Read();
}

std::string ReadRomaji(std::string_view utf8) {
  std::string kana;
  for (const TRomajiPiece& piece : ReadRomajiPieces(utf8)) {
    kana += piece.Kana;
  }
  return kana;
}

std::string RomajiReading(std::string_view utf8) {
  std::string reading;
  bool syllabicN = false;  // the last kana was ン, written once the next letter is known
  const auto closeN = [&](char next) {
    if (syllabicN) {
      // The apostrophe keeps the kana apart when read back: キンエン gives "kin'en". It is needed
      // before another n too, since ReadRomaji takes a final "nn" as one ン.
      reading += StartsSyllableAfterN(next) || next == 'n' ? "n'" : "n";
      syllabicN = false;
    }
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const TUtf8Character c = ReadUtf8Character(utf8.substr(at));
    const std::string_view character = utf8.substr(at, c.Length);
    at += c.Length;
    // The first row wins, so table order picks the spelling: シ gives "shi", not "si". Small kana
    // are looked up alone, so キャ gives "kixya".
    const auto syllable =
        std::find_if(Syllables.begin(), Syllables.end(),
                     [&](const TRomajiSyllable& s) { return s.Kana == character; });
    if (character == SyllabicN) {
      // A ン still waiting is written before this one starts to wait, so ンン comes out as "n'n".
      closeN('n');
      syllabicN = true;
    } else if (syllable != Syllables.end()) {
      closeN(syllable->Latin.front());
      reading += syllable->Latin;
    } else {
      closeN('\0');
      reading += character == IdeographicSpace ? std::string_view(" ") : character;
    }
  }
  // Writes a ン that ended the text.
  closeN('\0');
  return reading;
}

}  // namespace ww
