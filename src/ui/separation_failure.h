#pragma once

namespace ww {

// The box of the analysis' safety net: a password text that converted without an input error
// but could not be cut into its letters. The folding of the password field never makes such a
// text, so a user who meets the box has met a fault of the program.
void ReportSeparationFailure();

}  // namespace ww
