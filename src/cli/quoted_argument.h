#pragma once

#include <string>
#include <string_view>

namespace ww {

// The most of an argument that a message on standard error echoes.
inline constexpr std::size_t QuotedArgumentBytes = 96;

// An argument in quotes for a message: whole when it is short, else its first bytes up to
// QuotedArgumentBytes (cut where a UTF-8 character ends) and how much was left out, so that
// a stray 100 KB argument costs a line rather than a screenful.
std::string QuotedArgument(std::string_view text);

}  // namespace ww
