#pragma once

#include <string>
#include <string_view>

#include "codec/password_data.h"
#include "rules/catalogue.h"

namespace ww {

// The state for people, UTF-8, one line per group box in the window's order with the names of
// its boxes ("鍵: [x]江戸 [ ]キャッスル ...", "Keys: [x]Edo [ ]Castle ..."), then the bullets
// ("弾丸: n") and, when asked, the encryption ("暗号化: n", "ランダム" for 0 or less). Every line
// ends with a newline.
std::string StateText(const TPasswordData& state, bool withEncryption = true,
                      TLanguage language = TLanguage::Japanese);

// The caption of a group box, such as "鍵".
std::string_view FlagGroupCaption(TFlagGroup group);

// "暗号化: n" with its newline.
std::string EncryptionLine(int encryption, TLanguage language = TLanguage::Japanese);

// "caption: value" with its newline.
std::string CaptionedLine(std::string_view caption, std::string_view value);

}  // namespace ww
