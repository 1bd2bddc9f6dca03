#pragma once

#include <string>

#include "json/json.h"

namespace ww::web {

// The text of a call's answer, kept until the next call: the page copies it out before it
// calls the core again.
inline const char* Answer(const TJson& json) {
  static std::string answer;
  answer = JsonText(json);
  return answer.c_str();
}

}  // namespace ww::web
