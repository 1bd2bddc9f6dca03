#pragma once

#include <optional>
#include <string>
#include <system_error>

#include "services/file_descriptor.h"

namespace ww {

// Where a path of the program's files leads: the folder that holds its last name, opened, and
// that name, which is no symbolic link (or not there yet). Every operation on the file goes
// through the folder's descriptor, so nothing can swap a folder on the way in between.
struct TTrustedPlace {
  TFileDescriptor Folder;  // O_PATH: good for the *at calls and fstat
  std::string Name;
};

// Walks the path one name at a time with O_NOFOLLOW and follows a symbolic link only when it
// belongs to the running user or to root, whoever owns the folder that holds it: anyone who
// may write a folder on the way (a shared XDG folder, a sticky one) could otherwise aim the
// program's writes at any file of the user's. A link of someone else's gives `error` EACCES;
// a missing or non-folder step on the way gives ENOENT or ENOTDIR, as the kernel would.
std::optional<TTrustedPlace> ResolveTrusted(const std::string& path, std::error_code& error);

// Whether the program may keep its files in the folder: it belongs to the running user or to
// root. A folder of another user's (an XDG variable pointing into it) is never written to,
// since that user could replace whatever the program leaves there. EACCES when not.
std::error_code CheckFolderOwner(const TTrustedPlace& place);

// Opens the place's folder itself for what O_PATH cannot do (fsync, listing).
TFileDescriptor OpenFolder(const TTrustedPlace& place);

}  // namespace ww
