#pragma once

#include <optional>
#include <string>

namespace ww {

// The X display that the window would open on when no server answers there (a stale ssh
// forwarding, a server that has gone), so the entry routine can say so in one line before it
// takes the instance guard; Qt itself would abort with its plugin diagnostics. Nothing when
// the display answers or when Qt will not use X (another platform chosen, a Wayland session).
std::optional<std::string> UnansweredXDisplay();

}  // namespace ww
