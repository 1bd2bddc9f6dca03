#pragma once

namespace ww {

// The box of the analysis' safety net, with the form's text and caption, and its entry in the
// error log.
void ReportSeparationFailure();

}  // namespace ww
