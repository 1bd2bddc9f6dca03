#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace ww {

// Replaces the file at the path by one holding exactly the bytes, so that the path always
// names either the old file whole or the new file whole, also when the process dies or the
// disk fills midway: a temporary file in the same folder is written, flushed and renamed
// over the old one. A file we may not write is left alone even where its folder would let
// it be replaced; the new file keeps the old one's permission bits (on Windows its attributes
// and access rules). On POSIX systems, where the folder lets us neither make the temporary
// file nor swap it in but the file itself may be written (a shared folder an administrator
// prepared), the file is rewritten in place instead (RewriteInPlace), and the path is resolved
// with ResolveTrusted and its folder must be the user's or root's; Windows returns the failure
// then. Temporary files that an earlier run left behind are removed.
// Returns the first failure; nothing of this call is left behind on one.
std::error_code ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// The temporary file's name for a file name: ".<name>.wwanalyzer-save-" and 16 lowercase
// hexadecimal digits, a form no person would give a file of their own.
std::string TemporaryFileName(std::string_view name, std::uint64_t random);
bool IsTemporaryFileName(std::string_view entry, std::string_view name);

// Removes the temporary files of the path's replace that an earlier run of ours left behind
// (killed midway): names of exactly the temporary form, regular files (of the running user,
// on POSIX systems), older than this run of the program.
void RemoveStaleTemporaryFiles(const std::string& path);

}  // namespace ww
