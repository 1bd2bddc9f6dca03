#pragma once

#include <string>
#include <utility>

#include "json/json.h"

namespace ww::web {

// The text of a call's answer, kept until the next call: the page copies it out before it
// calls the core again.
inline const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

inline const char* Answer(const TJson& json) {
  return Answer(JsonText(json));
}

}  // namespace ww::web
