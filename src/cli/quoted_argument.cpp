#include "cli/quoted_argument.h"

namespace ww {

std::string QuotedArgument(std::string_view text) {
  if (text.size() <= QuotedArgumentBytes) {
    return "'" + std::string(text) + "'";
  }
  std::size_t kept = QuotedArgumentBytes;
  // Back to the start of a character: UTF-8 continuation bytes are 10xxxxxx.
  while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) {
    --kept;
  }
  return "'" + std::string(text.substr(0, kept)) + "…' (" + std::to_string(text.size() - kept) +
         " more bytes left out)";
}

}  // namespace ww
