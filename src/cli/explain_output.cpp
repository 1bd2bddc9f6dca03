#include "cli/explain_output.h"

#include <string>
#include <string_view>

namespace ww {
namespace {

constexpr std::size_t BitColumn = 18;  // the longest field name, WEAPON_KONAMILADY, and its mark

// "BULLET 3" for one bit of a number, the field name for a flag, "-" for nothing; "*" marks a
// bit that differs from the reference password in force.
std::string BitText(const TJson& bit) {
  std::string text = bit["carries"].is_null() ? "-" : bit["carries"].get<std::string>();
  if (!bit["index"].is_null()) {
    text += " " + std::to_string(bit["index"].get<int>());
  }
  if (bit["set"].is_boolean() && bit["set"].get<bool>()) {
    text += "*";
  }
  return text;
}

}  // namespace

std::string PositionList(const TJson& positions) {
  std::string text;
  for (const TJson& p : positions) {
    text += (text.empty() ? "" : " ") + std::to_string(p.get<int>());
  }
  return text;
}

void AppendExplainText(std::string& out, const TJson& record) {
  out += "Password: " + record["password"].get<std::string>() + "\n";
  if (record["encryption"].is_null()) {
    out += "Encryption: none (the letters did not pass; what each letter carries is shown)\n";
  } else {
    out += "Encryption: " + std::to_string(record["encryption"].get<int>()) +
           " (* marks a bit that differs from its reference password)\n";
  }
  for (const TJson& letter : record["letters"]) {
    const int position = letter["position"].get<int>();
    const std::string glyph = letter["letter"].get<std::string>();
    out += (position < 10 ? " " : "") + std::to_string(position) + " " +
           (glyph.empty() ? std::string("  ") : glyph);
    for (const TJson& bit : letter["bits"]) {
      const std::string text = BitText(bit);
      out += "  " + text;
      // Pad by characters: every name is ASCII.
      out.append(text.size() < BitColumn ? BitColumn - text.size() : 0, ' ');
    }
    while (!out.empty() && out.back() == ' ') {
      out.pop_back();
    }
    out += "\n";
  }
  for (const std::string_view shared : {"BULLET", "HELD_KEYS", "CHECKSUM_A", "CHECKSUM_B"}) {
    out += std::string(shared) + ": letters " +
           PositionList(record["fields"][std::string(shared)]) + "\n";
  }
  if (!record["read_again"].empty()) {
    out += "Read again: letters " + PositionList(record["read_again"]) +
           " (the checksum copies disagree in the bits they hold)\n";
  }
}

}  // namespace ww
