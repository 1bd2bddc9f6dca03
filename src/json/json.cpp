#include "json/json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "entry/utf8_character.h"

namespace ww {
namespace {

// The escapes of the characters JSON does not let stand in a string; the other control
// characters are written as \u00xx.
constexpr std::array<std::pair<char, std::string_view>, 7> ShortEscapes = {{
    {'\b', "\\b"},
    {'\t', "\\t"},
    {'\n', "\\n"},
    {'\f', "\\f"},
    {'\r', "\\r"},
    {'"', "\\\""},
    {'\\', "\\\\"},
}};

void AppendEscaped(std::string& out, char c) {
  for (const auto& [character, escape] : ShortEscapes) {
    if (character == c) {
      out += escape;
      return;
    }
  }
  if (static_cast<unsigned char>(c) < 0x20) {
    constexpr std::string_view Hex = "0123456789abcdef";
    out += "\\u00";
    out += Hex[static_cast<unsigned char>(c) >> 4];
    out += Hex[static_cast<unsigned char>(c) & 0xF];
    return;
  }
  out += c;
}

template <typename TNumber>
void AppendInteger(std::string& out, TNumber number) {
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  out.append(digits.data(), written.ptr);
}

// As nlohmann's serializer writes a number: the shortest text that reads back as the same
// double, with ".0" on a whole number; no JSON number stands for infinity or NaN.
void AppendFloat(std::string& out, double number) {
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  std::array<char, 64> text{};
  const char* end = nlohmann::detail::to_chars(text.data(), text.data() + text.size(), number);
  out.append(text.data(), static_cast<std::size_t>(end - text.data()));
}

void AppendTree(std::string& out, const TJson& value) {
  switch (value.type()) {
    case TJson::value_t::object: {
      out += '{';
      for (const auto& [key, member] : value.get_ref<const TJson::object_t&>()) {
        if (out.back() != '{') {
          out += ',';
        }
        out += '"';
        AppendJsonString(out, key);
        out += "\":";
        AppendTree(out, member);
      }
      out += '}';
      return;
    }
    case TJson::value_t::array: {
      out += '[';
      for (const TJson& element : value.get_ref<const TJson::array_t&>()) {
        if (out.back() != '[') {
          out += ',';
        }
        AppendTree(out, element);
      }
      out += ']';
      return;
    }
    case TJson::value_t::string:
      out += '"';
      AppendJsonString(out, value.get_ref<const TJson::string_t&>());
      out += '"';
      return;
    case TJson::value_t::binary: {
      const TJson::binary_t& binary = value.get_binary();
      out += "{\"bytes\":[";
      for (const std::uint8_t byte : binary) {
        if (out.back() != '[') {
          out += ',';
        }
        AppendInteger(out, byte);
      }
      out += "],\"subtype\":";
      if (binary.has_subtype()) {
        AppendInteger(out, binary.subtype());
      } else {
        out += "null";
      }
      out += '}';
      return;
    }
    case TJson::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case TJson::value_t::number_integer:
      AppendInteger(out, value.get<TJson::number_integer_t>());
      return;
    case TJson::value_t::number_unsigned:
      AppendInteger(out, value.get<TJson::number_unsigned_t>());
      return;
    case TJson::value_t::number_float:
      AppendFloat(out, value.get<TJson::number_float_t>());
      return;
    case TJson::value_t::discarded:
      out += "<discarded>";
      return;
    case TJson::value_t::null:
      out += "null";
      return;
  }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const TUtf8Character character = ReadUtf8Character(text);
    if (!character.WellFormed) {
      out += "\xEF\xBF\xBD";
    } else if (character.Length == 1) {
      AppendEscaped(out, text.front());
    } else {
      out += text.substr(0, character.Length);
    }
    text.remove_prefix(character.Length);
  }
}

std::string JsonText(const TJson& value) {
  std::string text;
  AppendTree(text, value);
  return text;
}

void AppendJsonLine(std::string& out, const TJson& value) {
  AppendTree(out, value);
  out += '\n';
}

}  // namespace ww
