#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace ww {

// The log that every report appends to.
inline constexpr std::string_view ErrorLogFileName = "error.txt";

// The date and time as Japanese regional settings show them: "yyyy/MM/dd H:mm:ss", or the
// date alone at exactly midnight.
std::string FormatLogTimestamp(const std::tm& time);

// One log entry for a report; UTF-8 in, Shift_JIS bytes out, line breaks still "\n" (the
// append turns them into CR LF).
std::string FormatLogEntry(std::string_view text, std::string_view caption, const std::tm& time);

// Every line break as CR LF, the way a file opened in text mode on Windows stores it; a CR LF
// already present stays one line break.
std::string ToCrLfLineBreaks(std::string_view text);

// Appends bytes to the named file in the log's folder (DataFolder()), line breaks as CR LF. Never
// truncates; when the file cannot be opened or written nothing more happens.
void AppendToLogFile(std::string_view fileName, std::string_view text);

// Appends "GetLastError は <code>" to the error log; no box.
void LogLastError(std::int32_t code);

}  // namespace ww
