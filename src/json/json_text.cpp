#include "json/json_text.h"

#include <array>
#include <charconv>

#include "entry/utf8_character.h"

namespace ww {
namespace {

// Whether the text can be written between the quotes as it is: valid UTF-8 with no character
// that JSON escapes.
bool NeedsNoEscape(std::string_view text) {
  bool ascii = true;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || ch == '"' || ch == '\\') {
      return false;
    }
    ascii = ascii && byte < 0x80;
  }
  return ascii || IsWellFormedUtf8(text);
}

}  // namespace

void TJsonText::BeforeValue() {
  if (afterValue_) {
    out_ += ',';
  }
  afterValue_ = true;
}

TJsonText& TJsonText::BeginObject() {
  BeforeValue();
  out_ += '{';
  afterValue_ = false;
  return *this;
}

TJsonText& TJsonText::EndObject() {
  out_ += '}';
  afterValue_ = true;
  return *this;
}

TJsonText& TJsonText::BeginArray() {
  BeforeValue();
  out_ += '[';
  afterValue_ = false;
  return *this;
}

TJsonText& TJsonText::EndArray() {
  out_ += ']';
  afterValue_ = true;
  return *this;
}

TJsonText& TJsonText::Key(std::string_view key) {
  BeforeValue();
  out_ += '"';
  out_ += key;
  out_ += "\":";
  afterValue_ = false;
  return *this;
}

TJsonText& TJsonText::String(std::string_view text) {
  BeforeValue();
  out_ += '"';
  if (NeedsNoEscape(text)) {
    out_ += text;
  } else {
    AppendJsonString(out_, text);
  }
  out_ += '"';
  return *this;
}

TJsonText& TJsonText::Number(std::int64_t number) {
  BeforeValue();
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  out_.append(digits.data(), written.ptr);
  return *this;
}

TJsonText& TJsonText::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

TJsonText& TJsonText::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

TJsonText& TJsonText::Tree(const TJson& value) {
  BeforeValue();
  out_ += JsonText(value);
  return *this;
}

TJson JsonOfText(std::string_view text) {
  return TJson::parse(text);
}

}  // namespace ww
