// wwpass read end to end: pictures of the password screen in, the password and its verdict out.
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "codec/analysis.h"
#include "codec/letters.h"
#include "entry/sjis.h"
#include "glyph_set.h"
#include "image_writers.h"
#include "support/json_lines.h"
#include "support/temp_folder.h"
#include "support/wwpass_run.h"
#include "synthetic_screen.h"

namespace ww {
namespace {

using nlohmann::json;
using test::JsonLines;
using test::RunWwpass;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A screenshot of the password screen in the font the reader never learnt: one row of 5, 5
// and 4 letters, nothing else on the screen.
TSyntheticScreen Screenshot() {
  static const TGlyphSet glyphs = TGlyphSet::Load(WW_HELDOUT_GLYPHS);
  TScreenPlan plan;
  plan.Level = TScreenLevel::Screenshot;
  plan.Layout = TScreenLayout::GroupedRow;
  plan.Frame = TScreenChoice::Off;
  plan.OtherText = TScreenChoice::Off;
  return MakeScreen(glyphs, 0, plan, 11);
}

// A picture with no letters on it: soft blotches of grey.
TPicture Blotches() {
  TPicture picture{320, 200, {}};
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      picture.Gray.push_back(static_cast<std::uint8_t>(60 + 50 * ((x / 40 + y / 25) % 3)));
    }
  }
  return picture;
}

std::string JpegOf(const TPicture& picture) {
  test::TJpegPlan plan;
  plan.Width = picture.Width;
  plan.Height = picture.Height;
  plan.Pixels = picture.Gray;
  plan.Quality = 92;
  return test::WriteJpeg(plan);
}

// A PNG whose header claims 20000 x 20000 pixels.
std::string Bomb() {
  std::string png = test::WriteGreyPng({1, 1, {0}});
  const std::string size("\x00\x00\x4E\x20\x00\x00\x4E\x20", 8);
  png.replace(16, 8, size);
  return png;
}

class WwpassRead : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The records of a --json run, each checked against schema/read.schema.json by Debian's
  // python3-jsonschema.
  std::vector<json> ValidRecords(const test::TRunResult& run) const {
    const std::string records = Write("records.jsonl", run.Out);
    const char* script = R"(
import json, pathlib, sys
import jsonschema
store = {}
for path in pathlib.Path(sys.argv[1]).glob("*.schema.json"):
    schema = json.loads(path.read_text(encoding="utf-8"))
    store[schema["$id"]] = schema
schema = store["https://wwanalyzer.example/schema/wwpass/read.schema.json"]
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(
    schema, resolver=jsonschema.RefResolver.from_schema(schema, store=store))
for line in pathlib.Path(sys.argv[2]).read_text(encoding="utf-8").splitlines():
    validator.validate(json.loads(line))
)";
    const test::TRunResult check =
        test::Run({"/usr/bin/python3", "-c", script, WW_SCHEMA_DIR, records});
    EXPECT_EQ(check.Status, 0) << check.Err;
    return JsonLines(run.Out);
  }

  test::TTempFolder folder_{"wwpass-read"};
};

TEST_F(WwpassRead, AScreenshotIsReadSure) {
  const TSyntheticScreen screen = Screenshot();
  const std::string password = SjisToUtf8(CodeToLetters(screen.Code).View());
  const std::string display = SjisToUtf8(GroupPassword(CodeToLetters(screen.Code).View()));
  struct TCase {
    const char* Name;
    std::string Bytes;
  };
  for (const TCase& c : {TCase{"screen.png", test::WriteGreyPng(screen.Picture)},
                         TCase{"screen.jpg", JpegOf(screen.Picture)}}) {
    SCOPED_TRACE(c.Name);
    const std::string path = Write(c.Name, c.Bytes);
    const test::TRunResult text = RunWwpass({"read", path});
    EXPECT_EQ(text.Status, 0) << text.Err;
    EXPECT_TRUE(Contains(text.Out, "画像: " + path + "\n")) << text.Out;
    EXPECT_TRUE(Contains(text.Out, "パスワードを確実に読めました。\n")) << text.Out;
    EXPECT_TRUE(Contains(text.Out, "候補 1（確実、確からしさ ")) << text.Out;
    EXPECT_TRUE(Contains(text.Out, "）\n  " + display + "\n")) << text.Out;
    EXPECT_EQ(text.Err, "");

    const test::TRunResult english = RunWwpass({"--lang", "en", "read", path});
    EXPECT_EQ(english.Status, 0);
    EXPECT_TRUE(Contains(english.Out, "The password was read with certainty.\n")) << english.Out;
    EXPECT_TRUE(Contains(english.Out, "Candidate 1 (sure, confidence ")) << english.Out;

    const std::vector<json> records = ValidRecords(RunWwpass({"read", "--json", path}));
    ASSERT_EQ(records.size(), 1U);
    const json& record = records[0];
    EXPECT_EQ(record["image"], path);
    EXPECT_TRUE(record["found"]);
    EXPECT_TRUE(record["sure"]);
    ASSERT_FALSE(record["candidates"].empty());
    const json& first = record["candidates"][0];
    EXPECT_EQ(first["password"], password);
    EXPECT_TRUE(first["sure"]);
    EXPECT_TRUE(first["fits"]);
    EXPECT_EQ(first["encryption"], ChooseVariant(screen.Code).Encryption);
    // Where the letters were read, in the file's pixels: each cell's centre within a game
    // pixel (3 picture pixels) of the true one.
    ASSERT_EQ(record["cells"].size(), static_cast<std::size_t>(PasswordLength));
    for (std::size_t i = 0; i < screen.Cells.size(); ++i) {
      double x = 0;
      double y = 0;
      for (int corner = 0; corner < 4; ++corner) {
        x += record["cells"][i][corner][0].get<double>() / 4 - screen.Cells[i][corner].X / 4;
        y += record["cells"][i][corner][1].get<double>() / 4 - screen.Cells[i][corner].Y / 4;
      }
      EXPECT_LT(std::abs(x) + std::abs(y), 3.0) << "cell " << i + 1;
    }
  }
}

TEST_F(WwpassRead, APictureWithoutAPasswordSaysSo) {
  const std::string path = Write("blotches.png", test::WriteGreyPng(Blotches()));
  const test::TRunResult text = RunWwpass({"read", path});
  EXPECT_EQ(text.Status, 1);
  EXPECT_EQ(text.Out, "画像: " + path + "\nパスワードが見つかりませんでした。\n");
  const test::TRunResult english = RunWwpass({"--lang", "en", "read", path});
  EXPECT_EQ(english.Out, "Picture: " + path + "\nNo password found.\n");

  const std::vector<json> records = ValidRecords(RunWwpass({"read", "--json", path}));
  ASSERT_EQ(records.size(), 1U);
  EXPECT_FALSE(records[0]["found"]);
  EXPECT_FALSE(records[0]["sure"]);
  EXPECT_TRUE(records[0]["error"].is_null());
  EXPECT_TRUE(records[0]["candidates"].empty());
  EXPECT_EQ(records[0]["lines"], json::array({"パスワードが見つかりませんでした。"}));
}

TEST_F(WwpassRead, AFileThatCannotBeReadIsNamedWithTheReason) {
  const std::string png = test::WriteGreyPng(Blotches());
  struct TCase {
    const char* Name;
    std::optional<std::string> Bytes;  // none: the file is not there
    const char* Reason;
    std::string Japanese;
    std::string English;
  };
  const std::vector<TCase> cases = {
      {"missing.png", std::nullopt, "unreadable", "」を読めません: No such file or directory",
       "' cannot be read: No such file or directory"},
      {"empty.png", "", "empty", "」は空のファイルです。", "' is empty."},
      {"list.txt", "ツソアタイツアヤアタエツツソ\n", "not_an_image",
       "」は PNG でも JPEG でもありません。", "' is neither a PNG nor a JPEG file."},
      {"cut.png", png.substr(0, png.size() / 2), "truncated", "」は途中で切れています",
       "' is truncated: the file ends before its picture does."},
      {"bomb.png", Bomb(), "too_large",
       "」は大きすぎます: 400000000 ピクセル（上限 100000000 ピクセル）。",
       "' is too large: 400000000 pixels, limit 100000000."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = c.Bytes ? Write(c.Name, *c.Bytes) : folder_ / c.Name;
    const test::TRunResult text = RunWwpass({"read", path});
    EXPECT_EQ(text.Status, 3);
    EXPECT_EQ(text.Out, "");
    EXPECT_TRUE(text.Err.starts_with("wwpass: 「" + path + c.Japanese)) << text.Err;
    const test::TRunResult english = RunWwpass({"--lang", "en", "read", path});
    EXPECT_TRUE(english.Err.starts_with("wwpass: '" + path + c.English)) << english.Err;

    const test::TRunResult run = RunWwpass({"read", "--json", path});
    EXPECT_EQ(run.Status, 3);
    const std::vector<json> records = ValidRecords(run);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0]["error"]["reason"], c.Reason);
    EXPECT_FALSE(records[0]["found"]);
  }
}

TEST_F(WwpassRead, EachPictureGetsItsRecordAndTheWorstDecides) {
  const std::string sure = Write("screen.png", test::WriteGreyPng(Screenshot().Picture));
  const std::string none = Write("blotches.png", test::WriteGreyPng(Blotches()));
  const std::string broken = Write("broken.jpg", "\xFF\xD8\xFF\xE0 not much more");
  struct TCase {
    std::vector<std::string> Images;
    int Status;
  };
  const std::vector<TCase> cases = {
      {{sure, sure}, 0},
      {{sure, none}, 1},
      {{none, sure, broken}, 3},
      {{broken, sure}, 3},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> arguments = {"read", "--json"};
    arguments.insert(arguments.end(), c.Images.begin(), c.Images.end());
    const test::TRunResult run = RunWwpass(arguments);
    EXPECT_EQ(run.Status, c.Status);
    const std::vector<json> records = ValidRecords(run);
    ASSERT_EQ(records.size(), c.Images.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i]["image"], c.Images[i]);
    }
  }
  // As text, one block a picture, a blank line between them.
  const test::TRunResult text = RunWwpass({"read", sure, none});
  EXPECT_TRUE(Contains(text.Out, "\n\n画像: " + none + "\nパスワードが見つかりませんでした。\n"))
      << text.Out;
}

TEST_F(WwpassRead, ReadsStandardInput) {
  const TSyntheticScreen screen = Screenshot();
  test::TRunOptions options;
  options.Input = test::WriteGreyPng(screen.Picture);
  const test::TRunResult text = RunWwpass({"read", "-"}, options);
  EXPECT_EQ(text.Status, 0) << text.Err;
  EXPECT_TRUE(text.Out.starts_with("画像: 標準入力\n")) << text.Out;

  const std::vector<json> records = ValidRecords(RunWwpass({"read", "--json", "-"}, options));
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0]["image"], "-");
  EXPECT_EQ(records[0]["candidates"][0]["password"], SjisToUtf8(CodeToLetters(screen.Code).View()));

  options.Input = "GIF89a";
  const test::TRunResult refused = RunWwpass({"--lang", "en", "read", "-"}, options);
  EXPECT_EQ(refused.Status, 3);
  EXPECT_EQ(refused.Err, "wwpass: 'standard input' is neither a PNG nor a JPEG file.\n");
}

}  // namespace
}  // namespace ww
