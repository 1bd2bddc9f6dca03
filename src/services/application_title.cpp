/*
 * Keeps the title in one function-local static, built on first use and empty until set.
 */
#include "services/application_title.h"

namespace ww {
namespace {

std::string& Title() {
  static std::string title;
  return title;
}

}  // namespace

void SetApplicationTitle(std::string_view title) {
  Title() = title;
}

const std::string& ApplicationTitle() {
  return Title();
}

}  // namespace ww
