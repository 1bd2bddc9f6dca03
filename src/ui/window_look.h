#pragma once

#include <QFont>

namespace ww {

// The font of the window and of every control, 12 px: "ＭＳ Ｐゴシック" where it is installed,
// elsewhere the first installed of its stand-ins (IPAPGothic, made to the same metrics, then
// Noto Sans CJK JP).
QFont WindowFont();

// Gives the whole application, once its application object exists, the look the layout was
// made for: classic Windows controls, whose group boxes carry their caption on the frame, and
// the window font as the default font of every widget and box.
void ApplyWindowLook();

}  // namespace ww
