#pragma once

// The error rules of the consistency checks that a fitting code can break, as data for the
// finder. (The rule "keys < party members - 2" cannot fire on a fitting code: the held-key
// field, keys + 2 - party members, is never negative.) The finder's tests check these
// against CheckConsistency itself.

#include <array>

#include "codec/password_data.h"

namespace ww {

struct TMemberWeapon {
  TFlag Member;
  TFlag Weapon;  // only this member can bring it
};

inline constexpr std::array<TMemberWeapon, 8> MemberWeapons = {{
    {TFlag::PARTY_KONAMIMAN, TFlag::WEAPON_KONAMIMAN},
    {TFlag::PARTY_KONAMILADY, TFlag::WEAPON_KONAMILADY},
    {TFlag::PARTY_GOEMON, TFlag::WEAPON_GOEMON},
    {TFlag::PARTY_SIMON, TFlag::WEAPON_SIMON},
    {TFlag::PARTY_FUMA, TFlag::WEAPON_FUMA},
    {TFlag::PARTY_MIKEY, TFlag::WEAPON_MIKEY},
    {TFlag::PARTY_MOAI, TFlag::WEAPON_MOAI},
    {TFlag::PARTY_KONG, TFlag::WEAPON_KONG},
}};

// The ship weapons need the whole party of eight.
inline constexpr std::array<TFlag, 4> ShipWeapons = {TFlag::HOMING_MISSILE, TFlag::LASER,
                                                     TFlag::ROCKET_PUNCH, TFlag::RIPPLE_LASER};
inline constexpr std::array<TFlag, 8> PartyMembers = {
    TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON, TFlag::PARTY_SIMON,
    TFlag::PARTY_FUMA,      TFlag::PARTY_MIKEY,      TFlag::PARTY_MOAI,   TFlag::PARTY_KONG};

// A decoded bullet count above this is an error.
inline constexpr int MaxBullet = 1000;
// A password holds the bullet count in ten bits.
inline constexpr int BulletValues = 1024;

}  // namespace ww
