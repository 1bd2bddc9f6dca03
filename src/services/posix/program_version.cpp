/*
 * Makes the version built in at compile time the program's own here.
 */
#include "services/program_version.h"

namespace ww {

TVersionSource& ProgramVersionSource() {
  return BuiltInVersionSource();
}

}  // namespace ww
