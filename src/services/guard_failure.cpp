/*
 * Turns the guard's outcome into a yes or no for the start, and reports each refusal before
 * returning false.
 */
#include "services/guard_failure.h"

#include <cstdio>
#include <string>

#include "entry/sjis.h"
#include "services/error_log.h"
#include "services/error_report.h"

namespace ww {

void ReportGuardFailure(const TInstanceGuard& guard) {
  std::string places;
  std::size_t start = 0;
  const std::string& text = guard.FailureText();
  while (start < text.size()) {
    // The last line has no '\n' after it, so npos is clamped to the size; start then passes the
    // size and ends the loop. "a: x\nb: y" becomes two indented lines.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    places += "  " + text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  const std::string detail =
      "the lock that keeps a second copy from starting could not be taken:\n" + places;
  // First on standard error, so that a start from a terminal says why while the box is up.
  std::fprintf(stderr, "wwanalyzer: %s", detail.c_str());
  std::fflush(stderr);
  ReportError("起動に失敗しました。", "エラーコード：001　　CreateMutex 異常終了", MB_ICONERROR);
  // ReportError returns only after appending its own entry, so the detail lands below that entry;
  // it is converted here because the log takes bytes as given.
  AppendToLogFile(ErrorLogFileName, Utf8ToSjis(detail));
}

bool StartIsAllowed(const TInstanceGuard& guard) {
  switch (guard.Outcome()) {
    case TGuardOutcome::Failed:
      ReportGuardFailure(guard);
      return false;
    case TGuardOutcome::AlreadyHeld:
      ReportError("二重起動は、禁止しております。", "エラーコード：002　　二重起動", MB_ICONERROR);
      return false;
    case TGuardOutcome::Created:
      break;
  }
  return true;
}

}  // namespace ww
