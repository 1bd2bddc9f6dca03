#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_buffer.h"

namespace ww {

// Far more than any password with separators; the field would keep only its first 64 bytes.
inline constexpr std::size_t MaxInputLineBytes = 4096;

// Where a password came from: an argument (Line 0) or line Line of standard input.
struct TPasswordInput {
  std::string_view Text;  // UTF-8 expected
  std::size_t Line = 0;
};

// Hands each password to `each`: the arguments when there are any, else every line of `in`,
// with the output flushed after each line when a person types them. False when reading `in`
// failed before its end; what was read until then has been handed on.
bool ForEachPasswordInput(const std::vector<std::string>& arguments, std::FILE* in,
                          TOutputBuffer& out, const std::function<void(const TPasswordInput&)>& each);

}  // namespace ww
