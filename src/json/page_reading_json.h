#pragma once

#include <string>
#include <string_view>

namespace ww {

// The page's records of its reader of photos (web/reader_bindings.cpp, wwreader.wasm): JSON
// written straight as text, without the JSON library's trees or the analysis of each candidate
// (the page's own core analyses them in the language it shows), so that the reader's module,
// which a phone downloads when the player asks for it, carries neither.
//
// The picture comes as its RGBA pixels (4 bytes a pixel, width * height of them, as a canvas
// gives them); `frame` is "" or the 8 integers "x y x y x y x y" of corners the player dragged
// (top left, top right, bottom right, bottom left, picture pixels); `templates` is "" or the
// text of the player's templates as a record below gave it (base64 of TScreenTemplates::ToBytes).

// A reading: {"found", "letters" (per position 1..14: "sure" and "choices", its 5 likeliest
// letters, each with "letter" (katakana) and "percent"), "candidates" (likeliest first:
// "password" (katakana), "sure", "percent" (its share of the likelihood), "changed" (the
// positions 1..14 not holding the likeliest letter), "encryption", "has_error"), "frame" (the
// corners the letters were read in, 8 integers as `frame` takes them, or null), "strip"
// ({"width", "height", "gray": base64 of the strip's luminance, position 1 at the left} or
// null), "templates" ("none", "used", or "refused" for a text that is damaged or of another
// version)}; or {"error": "..."} for pixels that do not match their size or a frame that is not
// 8 integers.
std::string PageReadingText(std::string_view rgba, int width, int height, std::string_view frame,
                            std::string_view templates);

// The player's templates after learning from a reading the player confirmed: the picture and
// the frame of that reading, read again (the same cells), and the password the player says its
// letters are (14 katakana). {"templates": the new text, "letters": how many letters have a
// template}, or {"error": "..."} (no letters found there, no password of the game).
std::string LearnedTemplatesText(std::string_view rgba, int width, int height,
                                 std::string_view frame, std::string_view templates,
                                 std::string_view password);

// What a stored text of templates holds: {"usable": true or false, "letters": how many letters
// it has a template of}.
std::string TemplatesCheckText(std::string_view stored);

}  // namespace ww
