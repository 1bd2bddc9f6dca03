#pragma once

#include <optional>
#include <string>
#include <windows.h>

namespace ww {

// Who owns a file or folder, as far as the program's trust goes: the running user, the
// administrators or the system (on Windows what root is elsewhere), or anyone else.
enum class TFileOwner { User, Administrators, Other };

// The owner of the open file or folder, or of the one at the path (UTF-8); nothing when the
// system cannot tell (no such file, no right to read its owner).
std::optional<TFileOwner> FileOwner(HANDLE file);
std::optional<TFileOwner> FileOwner(const std::string& path);

// The running user's own or the administrators': a file or folder the program may trust.
bool IsUsersOrAdministrators(std::optional<TFileOwner> owner);

}  // namespace ww
