#include "cli/state_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ww {
namespace {

// The check boxes as the window shows them: group by group, each group top to bottom. The key
// group lists "謎Ａ" (KEY_UNKNOWN) above "謎Ｂ" (KEY_DELETEOBJECT), unlike the record.
constexpr std::array<TFlag, FlagCount> WindowOrder = {
    TFlag::KEY_GOEMON,
    TFlag::KEY_SIMON,
    TFlag::KEY_FUMA,
    TFlag::KEY_MIKEY,
    TFlag::KEY_MOAI,
    TFlag::KEY_KONG,
    TFlag::KEY_UNKNOWN,
    TFlag::KEY_DELETEOBJECT,
    TFlag::PARTY_KONAMIMAN,
    TFlag::PARTY_KONAMILADY,
    TFlag::PARTY_GOEMON,
    TFlag::PARTY_SIMON,
    TFlag::PARTY_FUMA,
    TFlag::PARTY_MIKEY,
    TFlag::PARTY_MOAI,
    TFlag::PARTY_KONG,
    TFlag::WEAPON_KONAMIMAN,
    TFlag::WEAPON_KONAMILADY,
    TFlag::WEAPON_GOEMON,
    TFlag::WEAPON_SIMON,
    TFlag::WEAPON_FUMA,
    TFlag::WEAPON_MIKEY,
    TFlag::WEAPON_MOAI,
    TFlag::WEAPON_KONG,
    TFlag::RICE_BALL,
    TFlag::MANTLE,
    TFlag::ARMOR,
    TFlag::CAPSULE,
    TFlag::UNKNOWN,
    TFlag::UNKNOWN_1,
    TFlag::UNKNOWN_2,
    TFlag::UNKNOWN_3,
    TFlag::HOMING_MISSILE,
    TFlag::LASER,
    TFlag::ROCKET_PUNCH,
    TFlag::RIPPLE_LASER,
};

constexpr std::string_view BulletCaption = "弾丸";
constexpr std::string_view EncryptionCaption = "暗号化";
constexpr std::string_view RandomEncryption = "ランダム";
constexpr std::string_view Ticked = "[x]";
constexpr std::string_view Unticked = "[ ]";

const TFlagInfo& InfoOf(TFlag flag) {
  return FlagTable[static_cast<std::size_t>(flag)];
}

std::string CaptionedLine(std::string_view caption, std::string_view value) {
  std::string line(caption);
  line += ": ";
  line += value;
  line += '\n';
  return line;
}

}  // namespace

std::string_view FlagGroupCaption(TFlagGroup group) {
  return std::find_if(FlagGroupTable.begin(), FlagGroupTable.end(),
                      [group](const TFlagGroupInfo& info) { return info.Group == group; })
      ->Caption;
}

std::string EncryptionLine(int encryption) {
  return CaptionedLine(EncryptionCaption,
                       encryption > 0 ? std::to_string(encryption) : std::string(RandomEncryption));
}

std::string StateText(const TPasswordData& state, bool withEncryption) {
  std::string text;
  for (std::size_t i = 0; i < WindowOrder.size(); ++i) {
    const TFlagInfo& info = InfoOf(WindowOrder[i]);
    if (i == 0 || InfoOf(WindowOrder[i - 1]).Group != info.Group) {
      text += i == 0 ? "" : "\n";
      text += FlagGroupCaption(info.Group);
      text += ':';
    }
    text += ' ';
    text += state[info.Flag] ? Ticked : Unticked;
    text += info.Caption;
  }
  text += '\n';
  text += CaptionedLine(BulletCaption, std::to_string(state.BULLET));
  if (withEncryption) {
    text += EncryptionLine(state.ENCRYPTION);
  }
  return text;
}

}  // namespace ww
