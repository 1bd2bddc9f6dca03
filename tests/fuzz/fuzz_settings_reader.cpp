// Reads arbitrary bytes as a settings file, then checks that what the document reads back
// survives writing: the written text reads the same values and writes itself again unchanged.
//
// Input: the settings text, then (after a NUL, which ends the text for the reader) queries of
// the form "section\tkey" or "section\tkey\tvalue", one a line; a query with a value is also
// written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/settings_document.h"
#include "services/settings_integer.h"

namespace {

struct TQuery {
  std::string Section, Key, Value;
  bool Write = false;
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos)
      return parts;
    text.remove_prefix(at + 1);
  }
}

// What the program could write: no line breaks or NUL anywhere, keys of the program's
// alphabet (a key like "[A" or ";A" would turn its line into a header or a comment).
std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\r' && c != '\n' && c != '\0')
      out += c;
  }
  return out;
}

std::string KeyCharacters(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
      out += c;
    }
  }
  return out;
}

std::vector<TQuery> ParseQueries(std::string_view text) {
  std::vector<TQuery> queries;
  for (const std::string_view line : Split(text, '\n')) {
    const auto fields = Split(line, '\t');
    if (fields.size() < 2)
      continue;
    TQuery query;
    query.Section = WithoutLineBreaks(fields[0]);
    query.Key = fields[1];
    if (fields.size() >= 3) {
      query.Key = KeyCharacters(fields[1]);
      query.Value = WithoutLineBreaks(fields[2]);
      query.Write = true;
    }
    queries.push_back(std::move(query));
    if (queries.size() >= 64)
      break;
  }
  return queries;
}

void Check(bool condition) {
  if (!condition)
    __builtin_trap();
}

void CheckIntegerReads(const ww::TSettingsDocument& document, const TQuery& query) {
  const std::string text = document.ReadString(query.Section, query.Key, "\x01missing");
  const std::int32_t read = document.ReadInteger(query.Section, query.Key, 12345);
  if (text == "\x01missing") {
    Check(read == 12345);
    return;
  }
  const auto number = ww::ParseSettingsInteger(text);
  Check(read == number.value_or(12345));
  if (number)
    Check(ww::ParseSettingsInteger(std::to_string(*number)) == number);
  Check(document.ReadBool(query.Section, query.Key, true) == (number.value_or(1) != 0));
}

void CheckSameReads(const ww::TSettingsDocument& a, const ww::TSettingsDocument& b,
                    const std::vector<TQuery>& queries) {
  for (const TQuery& query : queries) {
    Check(a.ReadString(query.Section, query.Key, "\x01") ==
          b.ReadString(query.Section, query.Key, "\x01"));
  }
}

void CheckWrittenTextIsStable(const ww::TSettingsDocument& document,
                              const std::vector<TQuery>& queries) {
  const std::string text = document.Text();
  ww::TSettingsDocument reread;
  reread.SetText(text);
  CheckSameReads(document, reread, queries);
  Check(reread.Text() == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto end = input.find('\0');
  const std::vector<TQuery> queries =
      ParseQueries(end == std::string_view::npos ? std::string_view() : input.substr(end + 1));

  ww::TSettingsDocument document;
  document.SetText(input);
  for (const TQuery& query : queries)
    CheckIntegerReads(document, query);
  CheckWrittenTextIsStable(document, queries);

  for (const TQuery& query : queries) {
    if (!query.Write)
      continue;
    document.WriteString(query.Section, query.Key, query.Value);
    Check(document.ReadString(query.Section, query.Key, "\x01") == query.Value);
  }
  CheckWrittenTextIsStable(document, queries);
  return 0;
}
