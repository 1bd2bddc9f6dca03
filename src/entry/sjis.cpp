#include "entry/sjis.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <string>
#include <system_error>

namespace ww {
namespace {

constexpr std::string_view SjisQuestionMark = "\x81\x48";     // ？
constexpr std::string_view Utf8Replacement = "\xEF\xBF\xBD";  // U+FFFD

// One open converter per direction and thread; iconv_t keeps state and is not shareable.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::system_error(errno, std::generic_category(),
                              std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~TConverter() { iconv_close(cd_); }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  // Converts `in` into `out`, calling `skip` at each point iconv cannot get past; `skip`
  // returns how many input bytes to drop and appends their replacement to `out`.
  template <typename Skip>
  void Convert(std::string_view in, std::string& out, Skip skip) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    auto* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::array<char, 256> buffer;
    while (inLeft > 0) {
      char* outPtr = buffer.data();
      std::size_t outLeft = buffer.size();
      const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      const int error = errno;
      out.append(buffer.data(), outPtr);
      if (result != static_cast<std::size_t>(-1) || error == E2BIG) {
        continue;
      }
      // EILSEQ or EINVAL: a sequence that does not convert, or one cut off at the end.
      const std::size_t dropped = std::min(skip({inPtr, inLeft}, out), inLeft);
      inPtr += dropped;
      inLeft -= dropped;
    }
  }

 private:
  iconv_t cd_;
};

struct TUtf8Lead {
  std::uint8_t First, Last;           // range of the lead byte
  std::uint8_t Length;                // bytes of the whole sequence
  std::uint8_t SecondMin, SecondMax;  // allowed range of the second byte
};

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
constexpr std::array<TUtf8Lead, 9> Utf8Leads = {{
    {0x00, 0x7F, 1, 0, 0},
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};

// Length of the character at the front: the whole sequence when it is well-formed, else
// its longest ill-formed beginning (at least one byte), so that one bad sequence gives
// one replacement.
std::size_t Utf8CharacterLength(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text.front());
  for (const TUtf8Lead& row : Utf8Leads) {
    if (lead < row.First || lead > row.Last) {
      continue;
    }
    std::size_t length = 1;
    for (; length < row.Length && length < text.size(); ++length) {
      const auto byte = static_cast<std::uint8_t>(text[length]);
      const std::uint8_t min = length == 1 ? row.SecondMin : 0x80;
      const std::uint8_t max = length == 1 ? row.SecondMax : 0xBF;
      if (byte < min || byte > max) {
        break;
      }
    }
    return length;
  }
  return 1;
}

}  // namespace

std::string Utf8ToSjis(std::string_view utf8) {
  thread_local TConverter converter("CP932", "UTF-8");
  std::string sjis;
  sjis.reserve(utf8.size() + 2);
  // A character without a Shift_JIS form and an ill-formed sequence are both no kana.
  converter.Convert(utf8, sjis, [](std::string_view rest, std::string& out) {
    out += SjisQuestionMark;
    return Utf8CharacterLength(rest);
  });
  return sjis;
}

std::string SjisToUtf8(std::string_view sjis) {
  thread_local TConverter converter("UTF-8", "CP932");
  std::string utf8;
  utf8.reserve(sjis.size() * 3 / 2 + 3);
  converter.Convert(sjis, utf8, [](std::string_view, std::string& out) {
    out += Utf8Replacement;
    return std::size_t{1};
  });
  return utf8;
}

}  // namespace ww
