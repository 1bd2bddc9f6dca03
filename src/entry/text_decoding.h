#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ww {

// The encodings of the text files players have: what the notebook and `wwpass` write (UTF-8),
// what Windows editors save (UTF-16 with a byte order mark) and what the window's own files hold
// (Shift_JIS). Auto takes UTF-8 when the bytes are valid UTF-8, else Shift_JIS.
enum class TTextEncoding { Auto, Utf8, Utf16Le, Utf16Be, ShiftJis };

struct TByteOrderMark {
  TTextEncoding Encoding = TTextEncoding::Auto;
  std::size_t Length = 0;  // 0 when the text starts with none
};

// The byte order mark at the start of a text, if any.
TByteOrderMark FindByteOrderMark(std::string_view bytes);

// Bytes that begin a byte order mark and are shorter than it ("\xEF\xBB"): whether the text
// starts with a mark is known only once more bytes, or the end, are there.
bool BeginsByteOrderMark(std::string_view bytes);

// Text in the given encoding (without its byte order mark) as UTF-8; nothing when the bytes are
// not valid in it (Auto: in neither UTF-8 nor Shift_JIS).
std::optional<std::string> DecodeToUtf8(std::string_view bytes, TTextEncoding encoding);

// UTF-16 in the byte order of `encoding` (Utf16Le or Utf16Be) as UTF-8, reading what decodes:
// each unit that is no character (a lone surrogate) and an odd byte at the end become U+FFFD,
// and every other character is read as it stands.
std::string DecodeUtf16Replacing(std::string_view bytes, TTextEncoding encoding);

// The encoding a person names ("utf-8", "utf-16le", "shift_jis", "sjis", "cp932", "auto", …,
// in any case); nothing for a name that is none of them.
std::optional<TTextEncoding> ParseTextEncoding(std::string_view name);

// The name of an encoding as ParseTextEncoding reads it back.
std::string_view TextEncodingName(TTextEncoding encoding);

}  // namespace ww
