#pragma once

#include "services/instance_guard.h"

namespace ww {

// The start refused because the guard could not be taken: the "001" box and its log entry,
// and, since the box cannot say which folder failed or why, each place tried with the
// system's reason on standard error and in the log after the entry.
void ReportGuardFailure(const TInstanceGuard& guard);

}  // namespace ww
