#include "entry/sjis.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <string>
#include <system_error>

#include "entry/utf8_character.h"

namespace ww {
namespace {

constexpr std::string_view SjisQuestionMark = "\x81\x48";     // ？
constexpr std::string_view Utf8Replacement = "\xEF\xBF\xBD";  // U+FFFD

// One open converter per direction and thread; iconv_t keeps state and is not shareable.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open's documented failure value is the all-ones pointer.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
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

}  // namespace

std::string Utf8ToSjis(std::string_view utf8) {
  thread_local TConverter converter("CP932", "UTF-8");
  std::string sjis;
  sjis.reserve(utf8.size() + 2);
  // A character without a Shift_JIS form and an ill-formed sequence are both no kana.
  converter.Convert(utf8, sjis, [](std::string_view rest, std::string& out) {
    out += SjisQuestionMark;
    return ReadUtf8Character(rest).Length;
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
