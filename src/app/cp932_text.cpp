#include "app/cp932_text.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace ww {
namespace {

constexpr std::string_view kReplacement = "\x81\x48";  // "？"

// Bytes that one replacement stands for: a lead byte and the continuation bytes that follow
// it, so that a broken sequence never swallows the next character.
std::size_t BadSequenceLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest.front());
  const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t length = 1;
  while (length < expected && length < rest.size() &&
         (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

class Cp932Converter {
 public:
  Cp932Converter() : handle_(iconv_open("CP932", "UTF-8")) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error("iconv cannot convert UTF-8 to CP932");
    }
  }
  ~Cp932Converter() { iconv_close(handle_); }
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;

  std::string Convert(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    std::array<char, 256> chunk;
    while (inLeft > 0) {
      char* outPtr = chunk.data();
      std::size_t outLeft = chunk.size();
      const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
      out.append(chunk.data(), chunk.size() - outLeft);
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
        continue;
      }
      // EILSEQ (no form, or bad UTF-8) and EINVAL (cut-off sequence): replace and step over.
      const std::size_t skip = BadSequenceLength(std::string_view(in, inLeft));
      out.append(kReplacement);
      in += skip;
      inLeft -= skip;
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t handle_;
};

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  thread_local Cp932Converter converter;
  return converter.Convert(utf8);
}

}  // namespace ww
