/*
 * Renders a password's state as captioned lines of UTF-8, walking the flags in window order and
 * looking up each name in the chosen language.
 */
#include "cli/state_text.h"

#include <string_view>

#include "codec/window_order.h"

namespace ww {
namespace {

constexpr std::string_view Ticked = "[x]";
constexpr std::string_view Unticked = "[ ]";

const TFlagInfo& InfoOf(TFlag flag) {
  // The flag's number is used as the index, so FlagTable must list its entries in the order of
  // TFlag.
  return FlagTable[static_cast<std::size_t>(flag)];
}

}  // namespace

std::string CaptionedLine(std::string_view caption, std::string_view value) {
  std::string line(caption);
  line += ": ";
  line += value;
  line += '\n';
  return line;
}

std::string_view FlagGroupCaption(TFlagGroup group) {
  return FlagGroupInfo(group).Caption;
}

std::string EncryptionLine(int encryption, TLanguage language) {
  return CaptionedLine(Word("field.encryption", language),
                       encryption > 0 ? std::to_string(encryption)
                                      : std::string(Word("encryption.random", language)));
}

std::string StateText(const TPasswordData& state, bool withEncryption, TLanguage language) {
  std::string text;
  for (std::size_t i = 0; i < WindowFlagOrder.size(); ++i) {
    const TFlagInfo& info = InfoOf(WindowFlagOrder[i]);
    // A new line starts where the group differs from the previous flag's, so flags of one group
    // must stand together in WindowFlagOrder; otherwise its caption would appear twice.
    if (i == 0 || InfoOf(WindowFlagOrder[i - 1]).Group != info.Group) {
      text += i == 0 ? "" : "\n";
      text += GroupName(info.Group, language);
      text += ':';
    }
    text += ' ';
    text += state[info.Flag] ? Ticked : Unticked;
    text += BoxName(info.Flag, language);
  }
  // The loop ends a line only when another group follows, so the last one is ended here.
  text += '\n';
  text += CaptionedLine(Word("field.bullets", language), std::to_string(state.BULLET));
  if (withEncryption) {
    text += EncryptionLine(state.ENCRYPTION, language);
  }
  return text;
}

}  // namespace ww
