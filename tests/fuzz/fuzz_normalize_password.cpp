// Folding arbitrary bytes: the result is whole letters of the alphabets or "？", never more
// letters than input bytes, and folding it again changes nothing. The conversions from and
// to the window's encoding run on the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codec/letters.h"
#include "entry/normalize_password.h"
#include "entry/sjis.h"
#include "fuzz_letters.h"
#include "fuzz_require.h"

namespace {

using ww::fuzz::IsFoldedLetter;
using ww::fuzz::Require;

void CheckFolded(std::string_view input, const std::string& folded) {
  Require(folded.size() % 2 == 0, "whole two-byte letters");
  Require(folded.size() / 2 <= input.size(), "at most one letter per input byte");
  for (std::size_t i = 0; i < folded.size(); i += 2) {
    Require(IsFoldedLetter(std::string_view(folded).substr(i, 2)), "a letter or ？");
  }
  Require(ww::NormalizePassword(folded) == folded, "idempotent on its output");
  const std::string first14 = folded.substr(0, ww::PasswordTextBytes);
  Require(ww::NormalizePassword(ww::GroupPassword(first14)) == first14,
          "idempotent on the display form");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckFolded(bytes, ww::NormalizePassword(bytes));

  // The same bytes as the window's UTF-8 text, then folded as the field does.
  const std::string sjis = ww::Utf8ToSjis(bytes);
  Require(sjis.size() <= 2 * size, "a replacement per input byte at most");
  CheckFolded(sjis, ww::NormalizePassword(sjis));
  (void)ww::SjisToUtf8(bytes);
  return 0;
}
