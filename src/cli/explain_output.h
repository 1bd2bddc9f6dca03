#pragma once

#include <string>

#include "json/json.h"

namespace ww {

// The text form of an ExplainToJson record, for people: the password, each letter with what
// its five bits carry, the letters of the fields that several letters share, and the letters
// to read again. Made from the record itself, so the text and --json cannot tell apart.
void AppendExplainText(std::string& out, const TJson& record);

// Positions of a record ([2, 10]) as the text output lists them: "2 10".
std::string PositionList(const TJson& positions);

}  // namespace ww
