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

// Hands each password to `each`: the arguments when there are any, else every line of `in`,
// with the output flushed after each line when a person types them. False when reading `in`
// failed before its end; what was read until then has been handed on.
bool ForEachPasswordInput(const std::vector<std::string>& arguments, std::FILE* in,
                          TOutputBuffer& out, const std::function<void(std::string_view)>& each);

}  // namespace ww
