#pragma once

#include <string>
#include <string_view>

#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// A count that several letters share (BULLET, HELD_KEYS, CHECKSUM_A, CHECKSUM_B) as a phrase.
std::string CountName(std::string_view field, TLanguage language);

// One of a letter's five bits in a player's words, from its record (bit, carries, index, set):
// a box with its group ticked or not, or which place of a count it holds, and its value.
std::string BitWords(const TJson& bit, TLanguage language);

}  // namespace ww
