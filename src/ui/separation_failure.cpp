/*
 * Passes ReportError a fixed text and caption with the information icon, so callers have no detail
 * of the failure to supply.
 */
#include "ui/separation_failure.h"

#include <string_view>

#include "services/error_report.h"

namespace ww {
namespace {

constexpr std::string_view SeparationFailedText =
    "（エラー）文字の切り分けに失敗しました。不明なエラーです。作者にお問い合わせ下さい。";
constexpr std::string_view SeparationFailedCaption = "エラーコード：003　　文字の切り分け失敗";

}  // namespace

void ReportSeparationFailure() {
  ReportError(SeparationFailedText, SeparationFailedCaption, MB_ICONINFORMATION);
}

}  // namespace ww
