// A search as the page sends it: the bytes up to the first line break are the pattern, the rest
// the filter's JSON. The exact count and the first page of matches must agree: a count within
// the page lists exactly that many matches, a larger one fills the page, and every listed match
// is a password the game takes that fits the pattern, the placements and the filter.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "codec/letters.h"
#include "codec/password_data.h"
#include "entry/sjis.h"
#include "fuzz_require.h"
#include "json/search_request.h"
#include "rules/consistency.h"

namespace {

using ww::fuzz::Require;

// What the page asks for at a time.
constexpr std::int64_t PageMatches = 20;
// The pages turned to see that together they hold the count.
constexpr std::int64_t PagesTurned = 4;

bool FitsLetters(const ww::TPasswordCode& code, const ww::TLetterSets& letters) {
  for (int p = 0; p < ww::PasswordLength; ++p) {
    if (!ww::Holds(letters[p], code[p])) {
      return false;
    }
  }
  return true;
}

bool FitsSomePlacement(const ww::TPasswordCode& code, const ww::TSearchQuery& query) {
  if (query.Placements.empty()) {
    return true;
  }
  for (const ww::TLetterSets& placement : query.Placements) {
    if (FitsLetters(code, placement)) {
      return true;
    }
  }
  return false;
}

bool FitsFilter(const ww::TPasswordData& state, const ww::TSearchQuery& query) {
  for (const ww::TFlagRequirement& requirement : query.Flags) {
    if (state[requirement.Flag] != requirement.Set) {
      return false;
    }
  }
  return !query.Bullet || state.BULLET == *query.Bullet;
}

void CheckMatch(const ww::TJson& match, const ww::TSearchQuery& query) {
  const std::string letters = ww::Utf8ToSjis(match.at("password").get<std::string>());
  ww::TPasswordCode code{};
  Require(letters.size() == ww::PasswordTextBytes && ww::LettersToCode(letters, code),
          "a match is 14 of the game's letters");
  const int encryption = match.at("encryption").get<int>();
  Require(encryption >= 1 && encryption <= 4, "a match's encryption is 1..4");
  Require(ww::ScoreVariant(code, encryption).Score == ww::ScoreFits,
          "a match fits its encryption number");
  Require(FitsLetters(code, query.Letters), "a match fits the pattern");
  Require(FitsSomePlacement(code, query), "a match holds the word somewhere");
  const ww::TPasswordData state = ww::DecodePassword(code, encryption);
  Require(FitsFilter(state, query), "a match fits the filter");
  const bool hasError = ww::CheckConsistency(state).HasError;
  Require(match.at("has_error").get<bool>() == hasError, "a match says whether it has an error");
  Require(query.AllowErrors || !hasError, "a match has no error unless errors are allowed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t lineBreak = bytes.find('\n');
  const std::string_view pattern = bytes.substr(0, lineBreak);
  const std::string_view filter =
      lineBreak == std::string_view::npos ? std::string_view() : bytes.substr(lineBreak + 1);

  const ww::TSearchRequest request = ww::ReadSearchRequest(pattern, filter);
  Require(request.Ok == request.Lines.empty(), "a request runs exactly when nothing is wrong");
  const ww::TJson counted = ww::SearchCountToJson(pattern, filter);
  const ww::TJson page = ww::SearchPageToJson(pattern, filter, 0, PageMatches);
  Require(counted.at("ok").get<bool>() == request.Ok && page.at("ok").get<bool>() == request.Ok,
          "the count, the page and the request agree on whether it runs");
  const std::uint64_t count = counted.at("count").get<std::uint64_t>();
  const ww::TJson& matches = page.at("matches");
  Require(request.Ok || (count == 0 && matches.empty()), "a refused search finds nothing");
  Require(matches.size() == std::min<std::uint64_t>(count, PageMatches),
          "the first page lists the count's matches, or a full page");

  std::set<std::string> seen;
  const auto checkPage = [&](const ww::TJson& listed) {
    for (const ww::TJson& match : listed) {
      CheckMatch(match, request.Query);
      Require(seen.insert(match.at("password").get<std::string>()).second, "no match twice");
    }
  };
  checkPage(matches);
  // A few pages more, as a player turns them: together they list every match once.
  if (count > static_cast<std::uint64_t>(PageMatches) &&
      count <= static_cast<std::uint64_t>(PagesTurned * PageMatches)) {
    for (std::int64_t offset = PageMatches; offset < static_cast<std::int64_t>(count);
         offset += PageMatches) {
      checkPage(ww::SearchPageToJson(pattern, filter, offset, PageMatches).at("matches"));
    }
    Require(seen.size() == count, "the pages list exactly the count's matches");
  }
  return 0;
}
