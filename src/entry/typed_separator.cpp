#include "entry/typed_separator.h"

#include <algorithm>
#include <array>

namespace ww {
namespace {

constexpr auto Separators = std::to_array<std::string_view>({
    "\t",     "\n",     "\r",                                    // tab and line breaks
    "-",      "\uFF0D", "\u2010", "\u2011", "\u2012", "\u2013",  // hyphens and dashes
    "\u2014", "\u2015", "\u2212",                                // dashes and the minus sign
    "/",      "\uFF0F",                                          // slashes
    ".",      "\uFF0E", "\u3002", "\uFF61", "\u30FB", "\uFF65",  // full stops and middle dots
    ",",      "\uFF0C", "\u3001", "\uFF64",                      // commas
});

}  // namespace

bool IsTypedSeparator(std::string_view character) {
  return std::find(Separators.begin(), Separators.end(), character) != Separators.end();
}

}  // namespace ww
