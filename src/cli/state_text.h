#pragma once

#include <string>
#include <string_view>

#include "codec/password_data.h"

namespace ww {

// The state for people, UTF-8, one line per group box in the window's order with the check box
// captions ("鍵: [x]江戸 [ ]キャッスル ..."), then "弾丸: n" and, when asked, "暗号化: n"
// ("ランダム" for 0 or less). Every line ends with a newline.
std::string StateText(const TPasswordData& state, bool withEncryption = true);

// The caption of a group box, such as "鍵".
std::string_view FlagGroupCaption(TFlagGroup group);

// "暗号化: n" with its newline.
std::string EncryptionLine(int encryption);

}  // namespace ww
