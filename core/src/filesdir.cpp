#include "pirolan/filesdir.h"

#include <string>

#include "pirolan/error.h"
#include "pirolan/fileio.h"

namespace pirolan {
namespace {

std::string WithoutTrailingSlashes(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

}  // namespace

std::string FilesDirectoryFor(const std::string& program_dir, const std::string& install_bin_dir,
                              const std::string& xdg_data_home, const std::string& home) {
  if (install_bin_dir.empty() ||
      WithoutTrailingSlashes(program_dir) != WithoutTrailingSlashes(install_bin_dir)) {
    return program_dir;
  }
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
  std::string data_home;
  if (IsAbsolute(xdg_data_home)) {
    data_home = xdg_data_home;
  } else if (IsAbsolute(home)) {
    data_home = JoinPath(home, ".local/share");
  } else {
    throw Error(std::string(msg::kNoDataFolder));
  }
  return JoinPath(data_home, "pirolan/");
}

}  // namespace pirolan
