#include "pirolan/filesdir.h"

#include <filesystem>
#include <string>

#include "environment.h"
#include "pirolan/progdir.h"

namespace pirolan {

std::string FilesDirectory() {
  // The kernel names the executable by its real path; the configured folder
  // may lead there through links (/bin on a merged /usr).
  std::error_code ec;
  std::string bin_dir = std::filesystem::canonical(PIROLAN_INSTALL_BINDIR, ec).string();
  if (ec) bin_dir = PIROLAN_INSTALL_BINDIR;
  return FilesDirectoryFor(ProgramDirectory(), bin_dir, posix::Environment("XDG_DATA_HOME"),
                           posix::HomeDirectory());
}

}  // namespace pirolan
