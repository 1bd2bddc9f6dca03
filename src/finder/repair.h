#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "codec/letters.h"
#include "codec/password_data.h"
#include "rules/consistency.h"

namespace ww {

enum class TEditKind : unsigned char {
  Substitute,  // a misread letter
  Swap,        // two neighbouring letters the other way round
  Insert,      // a dropped letter put back
  Delete,      // an extra letter taken out
};

struct TRepairEdit {
  TEditKind Kind = TEditKind::Substitute;
  // Position in the repaired password, 1..14 (for Swap the first of the two); for Delete,
  // the position in the given text.
  int Position = 0;
  std::string From;  // the given letter, Shift_JIS ("？" when unread); empty for Insert
  std::string To;    // the letter now there, Shift_JIS; empty for Delete
  int Cost = 0;
  std::string_view Reason;  // UTF-8, why the two letters are easily confused; may be empty
};

struct TRepairCandidate {
  TPasswordCode Code{};
  int Encryption = 0;
  int Cost = 0;                    // sum of the edits' costs; 0 when the text already fits
  std::vector<TRepairEdit> Edits;  // in order along the text
  std::array<bool, PasswordLength> Changed{};  // positions whose letter the edits set
  TPasswordData State;                         // decoded, ENCRYPTION = Encryption
  TConsistencyReport Report;                   // the checks with score 0
};

// The passwords that score 0 within `maxEdits` edits of `given` (Shift_JIS letters and "？"
// as the password field folds them, any number of them), most likely first: the text itself
// when it fits, then without error lines before with, by cost, fewer warnings before more,
// then by password text. A "？"
// or a letter that its position cannot hold must be replaced and costs an edit.
std::vector<TRepairCandidate> RepairPassword(std::string_view given, int maxEdits);

}  // namespace ww
