#pragma once

#include <string>

#include "codec/password_data.h"
#include "rules/catalogue.h"

namespace ww {

// The state on one line for people, UTF-8: each group box in the window's order with the names
// of its ticked boxes ("鍵[江戸 地獄] 仲間[コナミマン]", "Keys: Edo, Hell; Party: Konami Man"),
// groups with nothing ticked left out, then the bullets ("弾丸 n").
std::string StateSummary(const TPasswordData& state, TLanguage language = TLanguage::Japanese);

// The few numbers a player tells save points apart by, UTF-8: "鍵6 仲間8 弾丸235" (the
// key and party groups with their ticked boxes counted, then the bullets).
std::string ShortStateSummary(const TPasswordData& state, TLanguage language = TLanguage::Japanese);

}  // namespace ww
