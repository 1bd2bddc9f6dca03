#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace ww {

// Replaces the file at the path by one holding exactly the bytes, so that the path always
// names either the old file whole or the new file whole, also when the process dies or the
// disk fills midway: a temporary file in the same folder is written, flushed and renamed
// over the old one. A file we may not write is left alone even where its folder would let
// it be replaced; the new file keeps the old one's permission bits. Where the folder lets us
// neither make the temporary file nor swap it in but the file itself may be written (a
// shared folder an administrator prepared), the file is rewritten in place instead. A
// symbolic link at the path has its target replaced when FileBehindName allows following
// it, and is refused otherwise. Temporary files that an earlier run left behind are removed.
// Returns the first failure; nothing of this call is left behind on one.
std::error_code ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Removes the temporary files of the path's replace that are older than this run of the
// program: a run killed midway leaves its temporary file behind.
void RemoveStaleTemporaryFiles(const std::string& path);

}  // namespace ww
