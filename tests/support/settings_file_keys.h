#pragma once

// The state keys of the settings file's [ANALYSIS] section in the order the file lists them,
// written out here rather than taken from the program, so that a test sees a change of order.
namespace ww::test {

inline constexpr const char* SettingsFileFlagKeys[] = {
    "KEY_GOEMON",       "KEY_SIMON",        "KEY_FUMA",
    "KEY_MIKEY",        "KEY_MOAI",         "KEY_KONG",
    "KEY_DELETEOBJECT", "KEY_UNKNOWN",      "PARTY_KONAMIMAN",
    "PARTY_KONAMILADY", "PARTY_GOEMON",     "PARTY_SIMON",
    "PARTY_FUMA",       "PARTY_MIKEY",      "PARTY_MOAI",
    "PARTY_KONG",       "WEAPON_KONAMIMAN", "WEAPON_KONAMILADY",
    "WEAPON_GOEMON",    "WEAPON_SIMON",     "WEAPON_FUMA",
    "WEAPON_MIKEY",     "WEAPON_MOAI",      "WEAPON_KONG",
    "RICE_BALL",        "MANTLE",           "ARMOR",
    "CAPSULE",          "HOMING_MISSILE",   "LASER",
    "ROCKET_PUNCH",     "RIPPLE_LASER",     "UNKNOWN",
    "UNKNOWN_1",        "UNKNOWN_2",        "UNKNOWN_3",
};

}  // namespace ww::test
