#include "ui/window_look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

namespace ww {

namespace {

// In order of preference. Asking Qt for a family that is not installed costs it a search of the
// font configuration for every script the window shows, so only the first installed family is
// asked for; without any of them Qt chooses from the whole list.
const QStringList PreferredFamilies = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic",
                                       "Noto Sans CJK JP"};

QStringList InstalledWindowFamily() {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : PreferredFamilies) {
    if (installed.contains(family, Qt::CaseInsensitive)) {
      return {family};
    }
  }
  return PreferredFamilies;
}

}  // namespace

QFont WindowFont() {
  static const QStringList families = InstalledWindowFamily();
  QFont font;
  font.setFamilies(families);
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
