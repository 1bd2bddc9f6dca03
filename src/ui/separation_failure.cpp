/*
 * Hands the form's separation failure wording to the common error report.
 */
#include "ui/separation_failure.h"

#include "form/separation_failure_text.h"
#include "services/error_report.h"

namespace ww {

void ReportSeparationFailure() {
  // Shown with the information icon, though reported as an error.
  ReportError(SeparationFailedText, SeparationFailedCaption, MB_ICONINFORMATION);
}

}  // namespace ww
