// Firefox on Windows: where its profiles live and whether it runs on one.
#include "pirolan/firefox.h"

#include <windows.h>

#include "handle.h"
#include "known_folder.h"
#include "pirolan/fileio.h"
#include "pirolan/firefox_profiles.h"
#include "pirolan/wide.h"

namespace pirolan::firefox {

std::vector<std::string> Roots() {
  const std::string app_data = win32::KnownFolder(FOLDERID_RoamingAppData);
  if (app_data.empty()) return {};
  return {JoinPath(app_data, "Mozilla\\Firefox")};
}

// A running Firefox keeps parent.lock open and shares it with no one.
bool ProfileInUse(const std::string& profile) {
  const win32::FileHandle lock(::CreateFileW(
      win32::Wide(JoinPath(profile, "parent.lock")).c_str(), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
  return !lock.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace pirolan::firefox
