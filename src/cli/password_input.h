#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_buffer.h"
#include "entry/text_decoding.h"

namespace ww {

// Far more than any password with separators; the field would keep only its first 64 bytes.
inline constexpr std::size_t MaxInputLineBytes = 4096;

// Where a password came from: an argument (Line 0) or line Line of standard input.
struct TPasswordInput {
  std::string_view Text;  // UTF-8 expected
  std::size_t Line = 0;
};

// Hands each password to `each`: the arguments when there are any ("-" standing for standard
// input), else standard input. Standard input is read as a stream, one password a line, with
// the output flushed after each line when a person types them: a byte order mark at its start
// says its encoding (UTF-16 of either order, or UTF-8), else each line is read in `encoding`
// (Auto: UTF-8 when it is valid UTF-8, else Shift_JIS). Blank lines and lines starting with
// "#" are skipped; of a line of the notebook's export (password, tab, label, tab, time) the
// password is read. A line that cannot be read in the encoding is said to be so on standard
// error and handed on as it is (its bytes then fold to 「？」), a UTF-16 one as far as it
// decodes (what does not becomes U+FFFD). A line longer than MaxInputLineBytes keeps its
// start, cut where a character ends. Returns errno when reading
// `in` failed before its end, else 0; what was read until then has been handed on.
int ForEachPasswordInput(const std::vector<std::string>& arguments, std::FILE* in,
                         TTextEncoding encoding, TOutputBuffer& out,
                         const std::function<void(const TPasswordInput&)>& each);

}  // namespace ww
