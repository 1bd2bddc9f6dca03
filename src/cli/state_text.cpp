#include "cli/state_text.h"

#include <string_view>

#include "codec/window_order.h"

namespace ww {
namespace {

constexpr std::string_view BulletCaption = "弾丸";
constexpr std::string_view EncryptionCaption = "暗号化";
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
  return FlagGroupInfo(group).Caption;
}

std::string EncryptionLine(int encryption) {
  return CaptionedLine(EncryptionCaption, EncryptionItemCaption(encryption));
}

std::string StateText(const TPasswordData& state, bool withEncryption) {
  std::string text;
  for (std::size_t i = 0; i < WindowFlagOrder.size(); ++i) {
    const TFlagInfo& info = InfoOf(WindowFlagOrder[i]);
    if (i == 0 || InfoOf(WindowFlagOrder[i - 1]).Group != info.Group) {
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
