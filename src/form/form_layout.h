#pragma once

// Where the window puts each control, in pixels at 96 pixels per inch, relative to its
// parent: the top band (the window's client area above the page control), or the page
// "解析／捏造"; a state box relative to its group box. Every window lays itself out from here.

#include <array>

#include "codec/password_data.h"

namespace ww {

struct TPlace {
  int Left, Top, Width, Height;
};

inline constexpr int ClientWidth = 735;
inline constexpr int ClientHeight = 472;
inline constexpr int LaidOutLeft = 306;
inline constexpr int LaidOutTop = 265;
inline constexpr int TopBandHeight = 89;

// In the top band.
inline constexpr TPlace ExitPlace{16, 14, 73, 25};
inline constexpr TPlace WarningPlace{104, 16, 617, 20};
inline constexpr TPlace PasswordLabelPlace{35, 60, 54, 12};
inline constexpr TPlace PasswordPlace{104, 56, 617, 20};
// The page control, in the client area: 16, 8 below the top band.
inline constexpr TPlace PageControlPlace{16, TopBandHeight + 8, 705, 361};

// On the page.
inline constexpr TPlace AnalysisPlace{264, 8, 75, 25};
inline constexpr TPlace FabricationPlace{360, 8, 75, 25};
inline constexpr TPlace RealTimePlace{448, 13, 113, 17};
inline constexpr TPlace BulletLabelPlace{546, 52, 24, 12};
inline constexpr TPlace BulletPlace{576, 48, 105, 20};
inline constexpr TPlace EncryptionLabelPlace{534, 84, 36, 12};
inline constexpr TPlace EncryptionPlace{576, 80, 105, 20};
inline constexpr TPlace CheckSumLabelPlace{507, 300, 63, 12};
inline constexpr TPlace CheckSumPlace{576, 296, 105, 20};

// Each group box's place on the page, by group.
struct TGroupPlace {
  TFlagGroup Group;
  TPlace Place;
};
inline constexpr std::array<TGroupPlace, FlagGroupCount> GroupPlaces = {{
    {TFlagGroup::Key, {16, 48, 105, 273}},
    {TFlagGroup::Party, {136, 48, 105, 273}},
    {TFlagGroup::Weapon, {256, 48, 113, 273}},
    {TFlagGroup::Item, {384, 48, 105, 129}},
    {TFlagGroup::Unknown, {384, 192, 105, 129}},
    {TFlagGroup::BigViper, {504, 112, 177, 81}},
    {TFlagGroup::TwinBee, {504, 200, 177, 81}},
}};

// A state box's top and width in its group box; each sits at left 16 and is 17 pixels high.
struct TBoxRow {
  TFlag Flag;
  int Top, Width;
};
inline constexpr int BoxLeft = 16;
inline constexpr int BoxHeight = 17;
// clang-format off
inline constexpr std::array<TBoxRow, FlagCount> BoxRows = {{
    {TFlag::KEY_GOEMON, 72, 78},         {TFlag::KEY_SIMON, 96, 78},
    {TFlag::KEY_FUMA, 120, 78},          {TFlag::KEY_MIKEY, 144, 78},
    {TFlag::KEY_MOAI, 168, 78},          {TFlag::KEY_KONG, 192, 78},
    {TFlag::KEY_UNKNOWN, 216, 78},       {TFlag::KEY_DELETEOBJECT, 240, 78},
    {TFlag::PARTY_KONAMIMAN, 24, 81},    {TFlag::PARTY_KONAMILADY, 48, 81},
    {TFlag::PARTY_GOEMON, 72, 81},       {TFlag::PARTY_SIMON, 96, 81},
    {TFlag::PARTY_FUMA, 120, 81},        {TFlag::PARTY_MIKEY, 144, 81},
    {TFlag::PARTY_MOAI, 168, 81},        {TFlag::PARTY_KONG, 192, 81},
    {TFlag::WEAPON_KONAMIMAN, 24, 89},   {TFlag::WEAPON_KONAMILADY, 48, 91},
    {TFlag::WEAPON_GOEMON, 72, 91},      {TFlag::WEAPON_SIMON, 96, 91},
    {TFlag::WEAPON_FUMA, 120, 91},       {TFlag::WEAPON_MIKEY, 144, 91},
    {TFlag::WEAPON_MOAI, 168, 89},       {TFlag::WEAPON_KONG, 192, 91},
    {TFlag::RICE_BALL, 24, 81},          {TFlag::MANTLE, 48, 81},
    {TFlag::ARMOR, 72, 81},              {TFlag::CAPSULE, 96, 81},
    {TFlag::UNKNOWN, 24, 81},            {TFlag::UNKNOWN_1, 48, 81},
    {TFlag::UNKNOWN_2, 72, 81},          {TFlag::UNKNOWN_3, 96, 81},
    {TFlag::HOMING_MISSILE, 24, 113},    {TFlag::LASER, 48, 113},
    {TFlag::ROCKET_PUNCH, 24, 113},      {TFlag::RIPPLE_LASER, 48, 113},
}};
// clang-format on

constexpr TPlace GroupPlaceOf(TFlagGroup group) {
  for (const TGroupPlace& row : GroupPlaces) {
    if (row.Group == group) {
      return row.Place;
    }
  }
  return {};
}

constexpr TBoxRow BoxRowOf(TFlag flag) {
  for (const TBoxRow& row : BoxRows) {
    if (row.Flag == flag) {
      return row;
    }
  }
  return {};
}

// The number of lines the open warning list shows.
inline constexpr int WarningListLines = 20;

}  // namespace ww
