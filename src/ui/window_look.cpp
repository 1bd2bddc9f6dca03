#include "ui/window_look.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace ww {

QFont WindowFont() {
  QFont font;
  font.setFamilies({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Noto Sans CJK JP"});
  font.setPixelSize(12);
  // Windows renders this font fully hinted. Full hinting also spares FreeType's auto-hinter,
  // which surveys a dozen glyphs of a CJK font that the window never shows.
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void ApplyWindowLook() {
  // Chosen here rather than by the desktop's theme, so the window looks the same everywhere.
  if (QStyle* style = QStyleFactory::create("Windows")) {
    QApplication::setStyle(style);
  }
  // A line edit lays out its empty text in the default font before it takes its parent's: with
  // the window font as the default, no second font is ever loaded.
  QApplication::setFont(WindowFont());
}

}  // namespace ww
