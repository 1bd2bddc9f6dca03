#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/settings_document.h"

namespace ww {

// A settings file that exists but cannot be read. The window's creation handler meets it and
// shows it like any other escaped error.
class TSettingsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest settings file read; the program's own is about a kilobyte.
inline constexpr std::size_t MaxSettingsFileSize = 64u << 20;

// The path with the extension of its file name replaced ("/a/b.exe" -> "/a/b.ini"); a name
// without "." gets the extension appended, and a "." in a folder name does not count.
std::string ReplaceFileExtension(std::string_view path, std::string_view extension);

// The executable's file name with the extension ".ini", in the folder DataFolder() picks:
// beside the executable for a portable copy, the user's configuration folder otherwise.
std::string SettingsFilePath();

// A document for the file at the path, filled from it; empty when there is no file there.
// Throws TSettingsFileError when the file exists but cannot be read.
std::unique_ptr<TSettingsDocument> LoadSettingsDocument(const std::string& path);

// The document for the program's settings file (SettingsFilePath()).
std::unique_ptr<TSettingsDocument> OpenSettingsFile();

// Writes the document to its file, whole and atomically; a failure is reported with the
// "BCB-001" box and log entry and leaves the old file as it was. The document is released in
// every case. Returns true when the file was written.
bool CommitSettingsFile(std::unique_ptr<TSettingsDocument> document);

}  // namespace ww
