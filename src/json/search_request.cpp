/*
 * Turns a typed pattern and a JSON filter into a search query, runs it and gives the outcome as
 * JSON, either a count or a page of matches. Both ways begin with ReadSearchRequest, which gathers
 * the query and its problems in one TSearchRequest. A single line there keeps the query from
 * running, while notes do not. For a word search the request also carries where the word starts in
 * each placement, and the page uses this to split a match's display text around the word.
 */
#include "json/search_request.h"

#include <utility>

#include "codec/password_data.h"
#include "entry/utf8_character.h"
#include "finder/search_filter.h"
#include "finder/search_pattern.h"
#include "json/search_json.h"
#include "rules/state_summary.h"

namespace ww {
namespace {

bool IsTrue(const TJson& filter, const char* key) {
  const auto found = filter.find(key);
  return found != filter.end() && found->is_boolean() && found->get<bool>();
}

// An unknown key adds a line whatever its value, which stops the search; a known key whose value
// is not a boolean is passed over. False is recorded as well as true, so it differs from leaving
// the flag out.
void ReadFlags(const TJson& filter, TLanguage language, TSearchRequest& request) {
  const auto flags = filter.find("flags");
  if (flags == filter.end() || !flags->is_object()) {
    return;
  }
  for (const auto& [key, value] : flags->items()) {
    TFlag flag{};
    if (!FlagFromKey(key, flag)) {
      request.Lines.push_back(UnknownFilterKeyLine(key, language));
    } else if (value.is_boolean()) {
      request.Query.Flags.push_back({flag, value.get<bool>()});
    }
  }
}

void ReadBullet(const TJson& filter, TLanguage language, TSearchRequest& request) {
  const auto bullet = filter.find("bullet");
  if (bullet == filter.end() || bullet->is_null()) {
    return;
  }
  if (!bullet->is_number_integer()) {
    request.Lines.emplace_back(Word("search.bullet_not_number", language));
    return;
  }
  const std::int64_t count = bullet->get<std::int64_t>();
  if (const auto fault = SearchBulletFault(count, language)) {
    request.Lines.push_back(*fault);
    return;
  }
  // Narrowed after the check, so that SearchBulletFault judges the full 64-bit count and not a
  // wrapped one.
  request.Query.Bullet = static_cast<int>(count);
}

bool Fits(const TPasswordCode& code, const TLetterSets& letters) {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (!Holds(letters[i], code[i])) {
      return false;
    }
  }
  return true;
}

// The letters [first, first + length) of a match, positions from 1, at the first placement
// it fits; none for a pattern read at its positions.
std::pair<int, int> WordSpan(const TSearchRequest& request, const TPasswordCode& code) {
  // WordStarts[i] belongs to Placements[i], so the two lists must keep the same order and length.
  const auto& placements = request.Query.Placements;
  for (std::size_t i = 0; i < placements.size(); ++i) {
    if (Fits(code, placements[i])) {
      return {request.WordStarts[i], request.WordLength};
    }
  }
  return {0, 0};
}

// The spaces a password is shown with between its groups of letters hold no letter.
bool IsGroupGap(std::string_view character) {
  return character == "\u3000" || character == " ";
}

// The display text in runs of letters outside and inside the word, the group spaces kept where
// they fall.
TJson DisplayParts(const std::string& display, std::pair<int, int> span) {
  const int first = span.first;
  const int length = span.second;
  const auto inSpan = [first, length](int letter) {
    return letter >= first && letter < first + length;
  };
  TJson parts = TJson::array();
  std::string text;
  bool inWord = false;
  int position = 0;
  const auto flush = [&] {
    if (!text.empty()) {
      parts.push_back(TJsonObject(2).Add("text", text).Add("word", inWord).Take());
      text.clear();
    }
  };
  for (std::size_t at = 0; at < display.size();) {
    const std::size_t size = ReadUtf8Character(std::string_view(display).substr(at)).Length;
    const std::string character = display.substr(at, size);
    at += size;
    // A space is the word's only between two of its letters.
    const bool gap = IsGroupGap(character);
    position += gap ? 0 : 1;
    // At a space, position is still that of the letter before it. With first 4 and length 3,
    // "abcde fgh" splits into "abc", "de f" and "gh", as 5 and 6 are both in the word; with length
    // 2 the space falls outside, as 6 is not.
    const bool inside = length > 0 && inSpan(position) && (!gap || inSpan(position + 1));
    if (inside != inWord) {
      // The gathered text belongs to the old state, so it is flushed before inWord changes.
      flush();
      inWord = inside;
    }
    text += character;
  }
  flush();
  return parts;
}

}  // namespace

TSearchRequest ReadSearchRequest(std::string_view pattern, std::string_view filterJson,
                                 TLanguage language) {
  TSearchRequest request;
  const TJson parsed = TJson::parse(filterJson, nullptr, false);
  // Text that does not parse gives a discarded value instead of an exception, and like any other
  // non-object it counts as an empty filter.
  const TJson filter = parsed.is_object() ? parsed : TJson::object();
  if (IsTrue(filter, "anywhere")) {
    TSearchWord word = ParseSearchWord(pattern, language);
    request.Lines = std::move(word.Lines);
    request.Query.Placements = std::move(word.Placements);
    request.WordStarts = std::move(word.Starts);
    request.WordLength = word.Length;
  } else {
    TSearchPattern parsedPattern = ParseSearchPatternFromStart(pattern, language);
    request.Lines = std::move(parsedPattern.Lines);
    request.Notes = std::move(parsedPattern.Notes);
    request.Query.Letters = parsedPattern.Letters;
  }
  // These append to Lines, so they must follow the branches above, whose assignments would replace
  // what is already there.
  ReadFlags(filter, language, request);
  ReadBullet(filter, language, request);
  request.Ok = request.Lines.empty();
  return request;
}

TJson SearchCountToJson(std::string_view pattern, std::string_view filterJson, TLanguage language) {
  const TSearchRequest request = ReadSearchRequest(pattern, filterJson, language);
  const std::uint64_t count = request.Ok ? CountMatches(request.Query) : 0;
  return TJsonObject(4)
      .Add("ok", request.Ok)
      .Add("lines", request.Lines)
      .Add("notes", request.Notes)
      .Add("count", count)
      .Take();
}

TJson SearchPageToJson(std::string_view pattern, std::string_view filterJson, std::int64_t offset,
                       std::int64_t limit, TLanguage language) {
  const TSearchRequest request = ReadSearchRequest(pattern, filterJson, language);
  TJson matches = TJson::array();
  // The callback compares with the limit only after adding a match, so a limit of 0 has to be
  // turned away here.
  if (request.Ok && limit > 0) {
    std::int64_t seen = 0;
    ForEachMatch(request.Query, [&](const TSearchMatch& match) {
      // Skipped matches are counted too: with offset 20 and limit 10, numbers 20 to 29 are added
      // and the callback returns false at 29.
      if (seen++ >= offset) {
        const TSearchMatchRecord record = SearchMatchRecord(match);
        TJson json = SearchMatchToJson(record, language);
        json["summary"] = StateSummary(record.State, language);
        json["display_parts"] =
            DisplayParts(json["display"].get<std::string>(), WordSpan(request, match.Code));
        matches.push_back(std::move(json));
      }
      return static_cast<std::int64_t>(matches.size()) < limit;
    });
  }
  return TJsonObject(4)
      .Add("ok", request.Ok)
      .Add("lines", request.Lines)
      .Add("notes", request.Notes)
      .Add("matches", std::move(matches))
      .Take();
}

}  // namespace ww
