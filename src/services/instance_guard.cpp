/*
 * Gathers why each lock place failed, one per line, while the error code keeps only the latest.
 */
#include "services/instance_guard.h"

namespace ww {

void TInstanceGuard::Fail(std::string_view path, std::string_view reason, int error) {
  systemError_ = error;
  if (!failureText_.empty())
    failureText_ += '\n';
  failureText_.append(path).append(": ").append(reason);
}

}  // namespace ww
