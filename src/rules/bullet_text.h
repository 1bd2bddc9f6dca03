#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ww {

// Key filter of the bullet field: returns `key` or '\0' to swallow it.
char FilterKey(char key, std::string_view allowed, bool allowControl);

inline constexpr std::string_view BulletKeys = "0123456789";
// The bullet field takes at most this many typed characters: counts up to 9999.
inline constexpr std::size_t BulletFieldCharacters = 4;

struct TBulletNormalization {
  std::string Text;       // plain decimal: no blanks, no leading zeros, "0" for unreadable text
  bool WasEmpty = false;  // the field's own colour goes back to normal in that case
};

// The bullet field's normalization as a pure function on its text (ASCII bytes). Reads
// optional leading blanks (space, tab), an optional sign and decimal digits in the signed
// 32-bit range; anything else, hexadecimal forms such as "0x10" or "$10" included, gives "0".
TBulletNormalization NormalizeBulletText(std::string_view text);
// The count of a normalized text (0 for text the normalization would turn into "0").
std::int32_t BulletValue(std::string_view normalizedText);

}  // namespace ww
