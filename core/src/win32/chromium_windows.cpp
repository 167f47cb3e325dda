#include "pirolan/chromium_windows.h"

#include <array>

#include "pirolan/fileio.h"

namespace pirolan::chromium {

std::vector<DataDirectory> WindowsDataDirectories(const std::string& local_app_data,
                                                  const std::string& roaming_app_data) {
  struct Folder {
    const char* browser;
    bool roaming;      // below %APPDATA%, else %LOCALAPPDATA%
    const char* path;  // below it
  };
  static constexpr std::array<Folder, 5> kFolders{{
      {"Microsoft Edge", false, "Microsoft\\Edge\\User Data"},
      {"Google Chrome", false, "Google\\Chrome\\User Data"},
      {"Brave", false, "BraveSoftware\\Brave-Browser\\User Data"},
      {"Vivaldi", false, "Vivaldi\\User Data"},
      {"Opera", true, "Opera Software\\Opera Stable"},
  }};
  std::vector<DataDirectory> dirs;
  for (const Folder& f : kFolders) {
    const std::string& base = f.roaming ? roaming_app_data : local_app_data;
    if (!base.empty()) dirs.push_back({f.browser, base + "\\" + f.path});
  }
  return dirs;
}

void NameByHand(const std::vector<DataDirectory>& dirs, browser::Outcome& outcome) {
  for (const DataDirectory& dir : dirs) {
    if (IsDirectory(dir.path)) outcome.ByHand(dir.browser);
  }
}

}  // namespace pirolan::chromium
