#pragma once

#include "services/instance_guard.h"

namespace ww {

// The start refused because the guard could not be taken: the "001" box and its log entry,
// and, since the box cannot say which folder failed or why, each place tried with the
// system's reason on standard error and in the log after the entry.
void ReportGuardFailure(const TInstanceGuard& guard);

// Whether this copy may start: true when it holds the guard; otherwise the refusal is reported
// (the "002" box when another copy runs, the guard's failure as above) and the copy ends.
bool StartIsAllowed(const TInstanceGuard& guard);

}  // namespace ww
