/*
 * Picks the window's font family by asking the screen which preferred name it has, keeps that
 * answer for the life of the process and builds the font from it.
 */
#include "win32/window_font.h"

#include <array>

namespace ww {

namespace {

constexpr int CharacterHeight = 12;

// In order of preference.
constexpr std::array<const wchar_t*, 6> PreferredFamilies = {
    L"MS UI Gothic",    L"Yu Gothic UI", L"Meiryo UI",
    L"ＭＳ Ｐゴシック", L"MS PGothic",   L"IPAPGothic",
};

// Runs only for a face that matches, so being called at all is the answer; `found` carries the
// address of the caller's bool.
int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one face is enough
}

bool Installed(HDC dc, const wchar_t* family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, family, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExW(dc, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

std::wstring FindFamily() {
  HDC dc = GetDC(nullptr);
  std::wstring chosen;
  for (const wchar_t* family : PreferredFamilies) {
    if (Installed(dc, family)) {
      chosen = family;
      break;
    }
  }
  ReleaseDC(nullptr, dc);
  return chosen;
}

}  // namespace

std::wstring WindowFontFamily() {
  // Searched on the first call only: a font installed later goes unnoticed until the next start.
  static const std::wstring family = FindFamily();
  return family;
}

// The caller owns the font and frees it with DeleteObject.
HFONT CreateWindowFont() {
  LOGFONTW font{};
  font.lfHeight = -CharacterHeight;  // the character's height, not the cell's
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(font.lfFaceName, WindowFontFamily().c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

}  // namespace ww
