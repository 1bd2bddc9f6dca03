#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/password_data.h"

namespace ww {

// The two fields whose enter and exit run handlers.
enum class TFormField : std::uint8_t { Password, Bullet };

// The fields whose text the form writes: the two above and the read-only checksum field.
enum class TFormText : std::uint8_t { Password, Bullet, CheckSum };

enum class TFormPage : std::uint8_t { Analysis, PlayOnWords };

// The colours a pass of the checks gives a control's text. Normal is the platform's window
// text colour; the two marks are pure red and pure blue whatever the platform.
enum class TTextColour : std::uint8_t { Normal, Error, Warning };

struct TRgb {
  std::uint8_t Red, Green, Blue;
  friend constexpr bool operator==(const TRgb&, const TRgb&) = default;
};
inline constexpr TRgb ErrorRgb{255, 0, 0};
inline constexpr TRgb WarningRgb{0, 0, 255};

// The controls besides the state boxes whose text colour a pass sets: the labels and fields
// of the password, the bullet count and the checksum, then the group boxes in TFlagGroup
// order. A state box shows its group box's colour until it is given one of its own.
enum class TColourControl : std::uint8_t {
  PasswordLabel,
  PasswordField,
  BulletLabel,
  BulletField,
  CheckSumLabel,
  CheckSumField,
  FirstGroupBox,
};
inline constexpr std::size_t ColourControlCount =
    static_cast<std::size_t>(TColourControl::FirstGroupBox) + FlagGroupCount;

constexpr TColourControl GroupBoxOf(TFlagGroup group) {
  return static_cast<TColourControl>(static_cast<std::size_t>(TColourControl::FirstGroupBox) +
                                     static_cast<std::size_t>(group));
}

}  // namespace ww
