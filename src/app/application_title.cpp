/*
 * Holds one process-wide title and one listener; setting a title stores it before passing it on,
 * without locking.
 */
#include "app/application_title.h"

#include <utility>

namespace ww {
namespace {

std::string& Title() {
  static std::string title;
  return title;
}

std::function<void(const std::string&)>& Listener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}

}  // namespace

void SetApplicationTitle(std::string_view title) {
  Title() = title;
  if (Listener())
    Listener()(Title());
}

const std::string& ApplicationTitle() {
  return Title();
}

// Replaces the earlier listener; the current title is not sent to it.
void OnApplicationTitleChanged(std::function<void(const std::string&)> listener) {
  Listener() = std::move(listener);
}

}  // namespace ww
