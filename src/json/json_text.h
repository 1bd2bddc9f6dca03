#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json/json.h"

namespace ww {

// Writes JSON straight into a text, byte for byte as JsonText would write the same tree, for
// records written by the hundred thousand, where building a tree and dumping it would cost
// several times the writing. Commas are placed by the writer; keys are ASCII and written as
// given.
class TJsonText {
 public:
  explicit TJsonText(std::string& out) : out_(out) {}

  TJsonText& BeginObject();
  TJsonText& EndObject();
  TJsonText& BeginArray();
  TJsonText& EndArray();
  TJsonText& Key(std::string_view key);

  // A string; invalid UTF-8 becomes U+FFFD as in JsonText.
  TJsonText& String(std::string_view text);
  TJsonText& Number(std::int64_t number);
  TJsonText& Bool(bool value);
  TJsonText& Null();
  // A value built as a tree, written as JsonText writes it.
  TJsonText& Tree(const TJson& value);

 private:
  void BeforeValue();

  std::string& out_;
  bool afterValue_ = false;  // a member or element was written, so the next one needs a comma
};

// The tree of a text that TJsonText wrote, for the callers that build records as trees.
TJson JsonOfText(std::string_view text);

// The tree of what `write(json, arguments...)` writes: a part written once, as text for the
// streams and as a tree for the records built as trees.
template <typename TWrite, typename... TArguments>
TJson TreeOfText(TWrite write, const TArguments&... arguments) {
  std::string text;
  TJsonText json(text);
  write(json, arguments...);
  return JsonOfText(text);
}

}  // namespace ww
