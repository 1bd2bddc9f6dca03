/*
 * Sorts the owner of a file or folder into the running user, the administrators or anyone else.
 * Both FileOwner overloads fetch the owner's SID, by handle or by path, and hand it to Classify,
 * which compares it with the process user's SID and two well-known ones. An owner that cannot be
 * read gives an empty optional, which IsUsersOrAdministrators answers with false.
 */
#include "services/win32/file_owner.h"

#include <aclapi.h>
#include <vector>

#include "services/win32/wide_text.h"

namespace ww {
namespace {

// The running user's SID; empty when the process token cannot be read.
const std::vector<BYTE>& UserSid() {
  // Read once, on the first call, and kept for the life of the process, an empty result included.
  static const std::vector<BYTE> user = [] {
    std::vector<BYTE> sid;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
      return sid;
    DWORD size = 0;
    // This call only asks for the size; it is expected to fail.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
      const PSID found = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
      const auto* bytes = static_cast<const BYTE*>(found);
      // The SID lies inside buffer, so its bytes are copied out before buffer goes.
      sid.assign(bytes, bytes + GetLengthSid(found));
    }
    CloseHandle(token);
    return sid;
  }();
  return user;
}

std::optional<TFileOwner> Classify(PSID owner) {
  if (owner == nullptr || !IsValidSid(owner))
    return std::nullopt;
  const std::vector<BYTE>& user = UserSid();
  // Tested first, so a process running as the system account sees its own files as User.
  if (!user.empty() && EqualSid(owner, const_cast<BYTE*>(user.data())))
    return TFileOwner::User;
  if (IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
      IsWellKnownSid(owner, WinLocalSystemSid))
    return TFileOwner::Administrators;
  return TFileOwner::Other;
}

}  // namespace

std::optional<TFileOwner> FileOwner(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS)
    return std::nullopt;
  // The owner points into the descriptor, so it must be classified before LocalFree.
  const std::optional<TFileOwner> found = Classify(owner);
  LocalFree(descriptor);
  return found;
}

std::optional<TFileOwner> FileOwner(const std::string& path) {
  std::wstring wide = WideFromUtf8(path);
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return std::nullopt;
  const std::optional<TFileOwner> found = Classify(owner);
  LocalFree(descriptor);
  return found;
}

bool IsUsersOrAdministrators(std::optional<TFileOwner> owner) {
  return owner == TFileOwner::User || owner == TFileOwner::Administrators;
}

}  // namespace ww
