/*
 * Turns a report into the bytes of a log entry: the caption and text pass from UTF-8 through
 * Utf8ToSjis, and line breaks stay bare LF until the append.
 */
#include "services/error_log.h"

#include <cstdio>

#include "entry/sjis.h"

namespace ww {

std::string FormatLogTimestamp(const std::tm& time) {
  char text[64];
  const bool midnight = time.tm_hour == 0 && time.tm_min == 0 && time.tm_sec == 0;
  if (midnight) {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday);
  } else {
    // The hour alone has no leading zero, so five past nine reads "9:05:00".
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  }
  return text;
}

std::string FormatLogEntry(std::string_view text, std::string_view caption, const std::tm& time) {
  std::string entry = "\n\n\n";
  entry += FormatLogTimestamp(time);
  entry += "  catch error!\n\n";
  entry += Utf8ToSjis(caption);
  entry += "\n";
  entry += Utf8ToSjis(text);
  entry += "\n";
  return entry;
}

std::string ToCrLfLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looks back at the input, not at the output, so "\r\n" passes unchanged while "a\n\n" becomes
    // "a\r\n\r\n"; the test for i == 0 keeps the look back inside the text.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      out += '\r';
    }
    out += text[i];
  }
  return out;
}

void LogLastError(std::int32_t code) {
  AppendToLogFile(ErrorLogFileName, Utf8ToSjis("GetLastError は " + std::to_string(code) + "\n"));
}

}  // namespace ww
