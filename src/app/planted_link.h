#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace ww {

// The file a path beside the program stands for. A name that is no symbolic link (or is not
// there) stands for itself. A link is followed only when it belongs to the running user or to
// the owner of the folder that holds it, the rule the kernel applies in shared folders: in a
// folder that others may write, a link someone else planted could otherwise aim our writes at
// any file we can write. Such a link gives nothing and `error` EACCES; the link and its target
// are left untouched.
std::optional<std::string> FileBehindName(const std::string& path, std::error_code& error);

}  // namespace ww
