#include "services/program_version.h"

#include <gtest/gtest.h>

#include "services_test_support.h"

namespace ww {
namespace {

constexpr std::string_view AppTitle = "コナミワイワイワールド ルゼム アナライザ";

TEST(FormatVersionCaption, MinorHasAtLeastTwoDigits) {
  const struct {
    std::uint32_t Major, Minor;
    std::string_view Suffix;
  } cases[] = {
      {0, 4, "  ver. 0.04"},    {0, 5, "  ver. 0.05"},
      {0, 99, "  ver. 0.99"},   {0, 100, "  ver. 0.100"},
      {0, 123, "  ver. 0.123"}, {1, 100, "  ver. 1.100"},
      {0, 0, "  ver. 0.00"},    {65535, 65535, "  ver. 65535.65535"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Suffix);
    // The major number sits in the high 16 bits and the minor in the low 16: 1 and 100 pack to
    // 0x00010064 and print as 1.100. Two digits are a minimum width, so 4 prints as 04 and 100
    // stays as it is.
    const TProgramVersion version{(c.Major << 16) | c.Minor};
    EXPECT_EQ(FormatVersionCaption(AppTitle, version),
              std::string(AppTitle) + std::string(c.Suffix));
  }
}

TEST(LoadProgramVersion, BuiltInVersionIsMajor0Minor4WithoutABox) {
  test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
  test::TServiceStandIns standIns(folder.Path());
  TProgramVersion version;

  LoadProgramVersion(version);

  EXPECT_EQ(version.FileVersionMS, 4u);
  EXPECT_EQ(FormatVersionCaption(AppTitle, version), std::string(AppTitle) + "  ver. 0.04");
  EXPECT_TRUE(standIns.box.Shown.empty());
  EXPECT_TRUE(folder.Names().empty());
}

enum class TFailingStep { Size, Read, Query };

// A version source that fails at one step with a given system error code.
class TFailingSource final : public TVersionSource {
 public:
  TFailingSource(TFailingStep step, std::int32_t code) : step_(step), code_(code) {}
  std::size_t InfoSize(std::int32_t& lastError) override {
    if (step_ != TFailingStep::Size)
      return 8;
    lastError = code_;
    return 0;
  }
  bool ReadInfo(std::span<std::byte>, std::int32_t& lastError) override {
    if (step_ != TFailingStep::Read)
      return true;
    lastError = code_;
    return false;
  }
  // This step has no lastError parameter, so the code 5 in the Query case has no way into the log,
  // and the expected line after the entry is empty.
  std::optional<std::uint32_t> QueryFileVersionMS(std::span<const std::byte>) override {
    return std::nullopt;
  }

 private:
  TFailingStep step_;
  std::int32_t code_;
};

TEST(LoadProgramVersion, EachFailureShowsItsBoxLogsItAndLeavesZero) {
  // "バージョン情報の取得に失敗しました。\n大きな問題はありません。" in code page 932.
  const std::string textSjis =
      "\x83\x6F\x81\x5B\x83\x57\x83\x87\x83\x93\x8F\xEE\x95\xF1\x82\xCC\x8E\xE6\x93\xBE\x82\xC9"
      "\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42\r\n\x91\xE5\x82\xAB\x82\xC8\x96"
      "\xE2\x91\xE8\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
  const struct {
    TFailingStep Step;
    std::int32_t Code;
    std::string_view Caption;
    std::string_view LastErrorLine;
  } cases[] = {
      {TFailingStep::Size, 1813, "エラーコード：BCB-002　　GetFileVersionInfoSize 失敗",
       "GetLastError \x82\xCD 1813\r\n"},
      {TFailingStep::Read, -2, "エラーコード：BCB-003　　GetFileVersionInfo 異常終了",
       "GetLastError \x82\xCD -2\r\n"},
      {TFailingStep::Query, 5, "エラーコード：BCB-004　　VerQueryValue 戻り値０", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    test::TTempFolder folder{test::ServicesFolderPrefix, test::TReach::EveryUser};
    test::TServiceStandIns standIns(folder.Path());
    TFailingSource source(c.Step, c.Code);
    // Starts at 1.2 so that the zero checked below must come from the failed load.
    TProgramVersion version{0x00010002};

    LoadProgramVersion(version, source);

    EXPECT_EQ(version.FileVersionMS, 0u);
    EXPECT_EQ(FormatVersionCaption(AppTitle, version), std::string(AppTitle) + "  ver. 0.00");
    ASSERT_EQ(standIns.box.Shown.size(), 1u);
    EXPECT_EQ(standIns.box.Shown[0].Text,
              "バージョン情報の取得に失敗しました。\n大きな問題はありません。");
    EXPECT_EQ(standIns.box.Shown[0].Caption, c.Caption);
    EXPECT_EQ(standIns.box.Shown[0].Icon, MB_ICONWARNING);
    const std::string log = test::ReadFileBytes(folder / "error.txt");
    // The box text has a bare line feed, while the logged copy is in code page 932 with CR LF
    // inside and after it.
    const std::string entryEnd = textSjis + "\r\n";
    // Stops here if the text is absent: npos plus the size would wrap round to a wrong offset in
    // the next check.
    ASSERT_NE(log.find(entryEnd), std::string::npos);
    EXPECT_EQ(log.substr(log.find(entryEnd) + entryEnd.size()), c.LastErrorLine)
        << "what follows the entry";
  }
}

}  // namespace
}  // namespace ww
