#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

// A settings file in memory, read and written with the rules of the program's INI format:
// sections and keys are found without regard to ASCII letter case and without trimming, the
// first of two like-named sections wins, comments and blank lines are dropped on reading, and
// everything else (unknown sections and entries) stays where it was. Values are bytes as the
// file holds them (Shift_JIS); a value must not contain a line break.
class TSettingsDocument {
 public:
  // An empty document that belongs to the file at the path.
  explicit TSettingsDocument(std::string fileName = {});

  // Replaces the content by the document that the text of a settings file describes. NUL
  // bytes are skipped.
  void SetText(std::string_view text);
  // The whole file: each section's header, its entry lines and one empty line, all CR LF.
  std::string Text() const;

  const std::string& FileName() const { return fileName_; }

  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;

  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  // A piece of storage_: the document holds every line once, without a string per line, so
  // that a huge file costs little more than its size.
  struct TSpan {
    std::uint32_t Offset = 0;
    std::uint32_t Length = 0;
  };
  struct TSection {
    TSpan Name;
    std::vector<TSpan> Entries;
  };

  std::string_view View(TSpan span) const;
  TSpan Store(std::string_view text);
  const TSection* FindSection(std::string_view name) const;
  TSection* FindSection(std::string_view name);
  const TSpan* FindEntry(const TSection& section, std::string_view key) const;
  const TSpan* FindValue(std::string_view section, std::string_view key) const;

  std::string fileName_;
  std::string storage_;
  std::vector<TSection> sections_;
};

}  // namespace ww
