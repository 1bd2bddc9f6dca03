#pragma once

#include <memory>
#include <string>

#include "services/program_version.h"

namespace ww {

// The version resource of an executable file (its VERSIONINFO), read with the system's version
// functions; each step gives the system's error code when it fails. `path` is UTF-8.
std::unique_ptr<TVersionSource> VersionResourceOf(const std::string& path);

}  // namespace ww
