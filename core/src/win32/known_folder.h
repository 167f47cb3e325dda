#pragma once

#include <shlobj.h>
#include <windows.h>

#include <string>

#include "pirolan/wide.h"

namespace pirolan::win32 {

// A folder of the current user's, such as FOLDERID_RoamingAppData, as UTF-8;
// empty when the system names none.
inline std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  const HRESULT hr = ::SHGetKnownFolderPath(id, 0, nullptr, &path);
  std::string folder = SUCCEEDED(hr) ? Utf8(path) : std::string();
  ::CoTaskMemFree(path);
  return folder;
}

}  // namespace pirolan::win32
