#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace ww {

// Members keep the order in which they are set, so every record lists its members in the
// order that `wwpass --help` and the README show and that scripts may rely on.
using TJson = nlohmann::ordered_json;

// Builds an object from members whose keys are distinct by construction. Collecting them in a
// reserved list spares TJson's search for an existing key on every insertion, which dominates
// when many records are written.
class TJsonObject {
 public:
  explicit TJsonObject(std::size_t members) { members_.reserve(members); }
  TJsonObject& Add(std::string_view key, TJson value) {
    members_.emplace_back(std::string(key), std::move(value));
    return *this;
  }
  TJson Take() { return TJson(std::move(members_)); }

 private:
  TJson::object_t members_;
};

// The text of a record on one line, as nlohmann's serializer writes it (no spaces, UTF-8 kept
// as it is). Invalid UTF-8 in any string becomes U+FFFD, one for each ill-formed sequence.
std::string JsonText(const TJson& value);

// The inside of a JSON string (no quotes) for `text`, escaped and repaired as JsonText does.
void AppendJsonString(std::string& out, std::string_view text);

// One line of JSON Lines. Invalid UTF-8 in any string becomes U+FFFD, so the line is always
// valid UTF-8.
void AppendJsonLine(std::string& out, const TJson& value);

}  // namespace ww
