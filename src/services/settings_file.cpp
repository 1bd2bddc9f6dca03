/*
 * Connects the settings document in memory with its file. The document carries its path from
 * loading to saving, so CommitSettingsFile needs nothing else to find the file. A failed read
 * leaves as an exception, while a failed write is reported to the user and returned as false.
 */
#include "services/settings_file.h"

#include "services/atomic_file.h"
#include "services/data_folder.h"
#include "services/error_report.h"
#include "services/executable_path.h"
#include "services/path_separators.h"
#include "services/platform_seams.h"

namespace ww {
namespace {

constexpr std::string_view WriteFailureText =
    "ファイルが上書き禁止になっていませんか？\nシステムファイルを書き込めません。\n"
    "特に支障はありませんが、一部設定が保存されません。";
constexpr std::string_view WriteFailureCaption = "UpdateFile エラー（エラーコード：BCB-001）";

}  // namespace

// Gives read failures one exception type and wording, with the path and the reason in the message.
void ThrowSettingsReadError(const std::string& path, const std::string& reason) {
  throw TSettingsFileError("Cannot read the settings file \"" + path + "\": " + reason);
}

std::string ReplaceFileExtension(std::string_view path, std::string_view extension) {
  const auto separator = path.find_last_of(PathSeparators);
  const auto nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  // The search covers the whole path, so the dot must be compared with the name's start: in
  // "/a.d/b" the dot at 2 lies before the name at 5, and ".ini" is appended. A dot that begins the
  // name does count: "/a/.b" becomes "/a/.ini".
  const auto dot = path.rfind('.');
  const auto stemEnd = dot != std::string_view::npos && dot >= nameStart ? dot : path.size();
  return std::string(path.substr(0, stemEnd)) + std::string(extension);
}

std::string SettingsFilePath() {
  const std::string executable = ExecutablePath();
  // An unknown executable or folder gives an empty path, never a bare file name that would land in
  // the current folder; LoadSettingsDocument turns the empty path into an error.
  const std::string folder = executable.empty() ? std::string() : DataFolder(TDataFile::Settings);
  return folder.empty() ? std::string() : folder + SettingsFileName(executable);
}

std::unique_ptr<TSettingsDocument> LoadSettingsDocument(const std::string& path) {
  if (path.empty()) {
    throw TSettingsFileError(
        "Cannot read the settings file: no folder for it is known (the executable's path, or "
        "for an installed copy the home folder)");
  }
  auto document = std::make_unique<TSettingsDocument>(path);
  // With no file the document stays empty but keeps its path, so a later commit can create the
  // file.
  if (const std::optional<std::string> text = ReadSettingsFileBytes(path)) {
    document->SetText(*text);
  }
  return document;
}

std::unique_ptr<TSettingsDocument> OpenSettingsFile() {
  return LoadSettingsDocument(SettingsFilePath());
}

bool CommitSettingsFile(std::unique_ptr<TSettingsDocument> document) {
  // ReplaceFileAtomically returns an error code that tests true on failure, hence the "!". The
  // null check has to come first, as the later operands use the document.
  const bool written = document != nullptr && !document->FileName().empty() &&
                       !ReplaceFileAtomically(document->FileName(), document->Text());
  if (!written) {
    ReportError(WriteFailureText, WriteFailureCaption, MB_ICONWARNING);
  }
  return written;  // the document goes with this scope, written or not
}

}  // namespace ww
