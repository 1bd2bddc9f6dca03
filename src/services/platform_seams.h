#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace ww {

// What each system's folder (posix/, win32/) gives the portable services beneath their
// public functions; the build picks one folder by the target system.

// The running executable's full path as the system reports it, UTF-8; empty when it cannot
// tell.
std::string SystemExecutablePath();

// The calendar time in the user's time zone.
std::tm SystemLocalTime(std::time_t time);

// The bytes of the settings file at the path, or nothing when there is no file there; throws
// TSettingsFileError naming the path and the cause when a file is there but cannot be read.
// At most MaxSettingsFileSize bytes of text.
std::optional<std::string> ReadSettingsFileBytes(const std::string& path);
[[noreturn]] void ThrowSettingsReadError(const std::string& path, const std::string& reason);

}  // namespace ww
