// The limits and defaults a page builds its forms from hold for the core that answers its calls,
// and for wwpass: every offered encryption item fabricates, the bullet filter's bounds are the
// ones a search takes, a page holds what wwpass search lists without --limit.
#include "json/form_limits_json.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "finder/search_filter.h"
#include "json/fabrication_json.h"
#include "json/search_request.h"
#include "rules/bullet_text.h"
#include "support/json_lines.h"
#include "support/wwpass_run.h"

namespace ww {
namespace {

// Fabrication takes a random source; a constant one keeps each run's result the same.
int Zero() {
  return 0;
}

TEST(FormLimitsJson, EachEncryptionItemFabricatesUnderItsNumberAndNoFurtherOneIsOffered) {
  // Item 0 is the random choice, so only its value and caption are checked. The loop starts at 1,
  // where each value must equal its index.
  const TJson items = FormLimitsToJson()["encryption_items"];
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0]["value"], 0);
  EXPECT_EQ(items[0]["caption"], "ランダム");
  for (std::size_t i = 1; i < items.size(); ++i) {
    const int item = items[i]["value"];
    EXPECT_EQ(item, static_cast<int>(i));
    EXPECT_EQ(items[i]["caption"], std::to_string(item));
    const TJson made =
        FabricationOfStateTextToJson(R"({"ENCRYPTION":)" + std::to_string(item) + "}", Zero);
    EXPECT_EQ(made["encryption"], item);
    EXPECT_FALSE(made["has_error"]);
  }
  // Values run from 0 to size() - 1, so size() is the first number not offered. With items 0 to 4
  // it would be 5, and the state reader must throw on it.
  const int beyond = static_cast<int>(items.size());
  EXPECT_THROW(
      FabricationOfStateTextToJson(R"({"ENCRYPTION":)" + std::to_string(beyond) + "}", Zero),
      std::invalid_argument);
}

// Each bound is tried together with its outer neighbour: a bound that is too narrow leaves the
// neighbour accepted, and one that is too wide is itself refused. For 0 to 1023, -1 and 1024 must
// give a fault.
TEST(FormLimitsJson, TheBulletFilterOffersExactlyTheCountsASearchTakes) {
  const TJson filter = FormLimitsToJson()["bullet_filter"];
  const int min = filter["min"];
  const int max = filter["max"];
  EXPECT_FALSE(SearchBulletFault(min));
  EXPECT_FALSE(SearchBulletFault(max));
  EXPECT_TRUE(SearchBulletFault(min - 1));
  EXPECT_TRUE(SearchBulletFault(max + 1));
  // The input's length is the digit count of the largest number, so 1023 would need 4.
  EXPECT_EQ(filter["max_length"], std::to_string(max).size());
}

TEST(FormLimitsJson, TheBulletFieldDefaultIsANormalCountItsLengthHolds) {
  const TJson field = FormLimitsToJson()["bullet_field"];
  const std::string value = field["default"];
  // Normalizing must leave the default as it is; a default of "007" would fail here, since it
  // becomes "7".
  EXPECT_EQ(NormalizeBulletText(value).Text, value);
  EXPECT_LE(value.size(), field["max_length"].get<std::size_t>());
}

TEST(FormLimitsJson, APageOfMatchesIsWhatWwpassSearchListsWithoutALimit) {
  const int pageSize = FormLimitsToJson()["search_page_size"];
  const test::TRunResult run = test::RunWwpass({"search", "--json", "--anywhere", "コナミ"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::size_t matches = 0;
  nlohmann::json totals;
  // The output mixes match records with a totals record, which must stay out of the count.
  for (const nlohmann::json& record : test::JsonLines(run.Out)) {
    if (record.contains("totals")) {
      totals = record["totals"];
    } else {
      ++matches;
    }
  }
  EXPECT_EQ(matches, static_cast<std::size_t>(pageSize));
  EXPECT_EQ(totals["limit"], pageSize);
  // A cut listing proves that the limit ended it. Had the matches simply run out, the equal counts
  // would say nothing about the default.
  EXPECT_EQ(totals["cut"], true);
  const TJson page = SearchPageToJson("コナミ", R"({"anywhere":true})", 0, pageSize);
  EXPECT_EQ(page["matches"].size(), static_cast<std::size_t>(pageSize));
}

}  // namespace
}  // namespace ww
