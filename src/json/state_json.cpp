/*
 * Converts a decoded state to JSON and back. Writing goes through WriteState alone, and
 * StateToJson builds its tree from that same writer, so text and tree cannot drift apart. Reading
 * maps each key to a slot number, refuses a slot seen before, and then checks the value by the
 * slot's type. Any fault throws and no partly read state gets out.
 */
#include "json/state_json.h"

#include <bitset>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "json/ascii_case.h"
#include "json/json_text.h"

namespace ww {
namespace {

constexpr std::string_view BulletKey = "BULLET";
constexpr std::string_view EncryptionKey = "ENCRYPTION";
// The two numbers take the slots just past the flags, so one index can name any member of the
// state and one bitset can track them all.
constexpr std::size_t BulletSlot = FlagCount;
constexpr std::size_t EncryptionSlot = FlagCount + 1;

// Only builds the exception; the caller has to throw it. The key is quoted as the input spelled
// it.
std::invalid_argument MemberError(const std::string& key, std::string_view problem) {
  return std::invalid_argument("state member \"" + key + "\" " + std::string(problem));
}

// Returns the value if it lies in low..high, both included, and throws otherwise. high must not be
// negative, because the unsigned comparison casts it to std::uint64_t, where -1 would become the
// largest value and let everything through.
std::int64_t IntegerMember(const std::string& key, const TJson& value, std::int64_t low,
                           std::int64_t high) {
  if (!value.is_number_integer()) {
    throw MemberError(key, "must be an integer");
  }
  // Unsigned values above the signed range are out of range as well.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
    throw MemberError(key, "is out of range");
  }
  // Large unsigned values have been refused by now; read as signed, 18446744073709551615 would
  // come out as -1 and could pass for an allowed number.
  const auto number = value.get<std::int64_t>();
  if (number < low || number > high) {
    throw MemberError(key, "is out of range");
  }
  return number;
}

// The slot a key stands for: a flag's index, BulletSlot or EncryptionSlot.
std::size_t SlotOfKey(const std::string& key) {
  TFlag flag{};
  if (FlagFromKey(key, flag)) {
    return static_cast<std::size_t>(flag);
  }
  if (EqualsIgnoringAsciiCase(key, BulletKey)) {
    return BulletSlot;
  }
  if (EqualsIgnoringAsciiCase(key, EncryptionKey)) {
    return EncryptionSlot;
  }
  throw MemberError(key, "is not a field of the state");
}

}  // namespace

void WriteState(TJsonText& json, const TPasswordData& state) {
  json.BeginObject();
  for (const TFlagInfo& info : FlagTable) {
    json.Key(info.Key).Bool(state[info.Flag]);
  }
  json.Key(BulletKey).Number(state.BULLET).Key(EncryptionKey).Number(state.ENCRYPTION);
  json.EndObject();
}

TJson StateToJson(const TPasswordData& state) {
  return TreeOfText(WriteState, state);
}

TPasswordData StateFromJson(const TJson& json) {
  if (!json.is_object()) {
    throw std::invalid_argument("a state must be a JSON object");
  }
  TPasswordData state;
  // Tracks slots, not spellings: "BULLET" and "bullet" are two members to the JSON parser but
  // share a slot, so the second one throws instead of silently replacing the first.
  std::bitset<FlagCount + 2> seen;
  for (const auto& [key, value] : json.items()) {
    const std::size_t slot = SlotOfKey(key);
    if (seen.test(slot)) {
      throw MemberError(key, "is given twice");
    }
    seen.set(slot);
    if (slot == BulletSlot) {
      // The bounds passed here are those of std::int32_t, so the cast cannot change the number.
      state.BULLET = static_cast<std::int32_t>(
          IntegerMember(key, value, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max()));
    } else if (slot == EncryptionSlot) {
      state.ENCRYPTION = static_cast<std::int32_t>(IntegerMember(key, value, -1, EncryptionCount));
    } else if (value.is_boolean()) {
      // With both number slots handled above, slot is a flag's index here and fits Flags.
      state.Flags[slot] = value.get<bool>();
    } else {
      throw MemberError(key, "must be true or false");
    }
  }
  return state;
}

}  // namespace ww
