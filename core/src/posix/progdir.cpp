#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "environment.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/progdir.h"
#include "pirolan/text.h"

namespace pirolan {
namespace {

// The folder holding path, without its trailing slash ("/" stays).
std::string ParentFolder(const std::string& path) {
  std::string dir = DirectoryOf(path);
  if (dir.size() > 1) dir.pop_back();
  return dir;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CreateFolder(const std::string& dir) {
  if (dir.empty() || IsFolder(dir)) return;
  if (::mkdir(dir.c_str(), 0700) == 0) return;
  unsigned long code = LastSystemError();
  if (code == ENOENT) {
    CreateFolder(ParentFolder(dir));
    if (::mkdir(dir.c_str(), 0700) == 0) return;
    code = LastSystemError();
  }
  if (code == EEXIST && IsFolder(dir)) return;  // made meanwhile by another process
  throw Error(Format(msg::kFolderCreate, {AbsolutePath(dir), SystemErrorText(code)}));
}

}  // namespace

std::string DirectoryOf(const std::string& exe_path) {
  const std::size_t cut = exe_path.rfind('/');
  return cut == std::string::npos ? std::string() : exe_path.substr(0, cut + 1);
}

std::string ProgramDirectory() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  return DirectoryOf(path);
}

std::string FilesDirectory() {
  // The kernel names the executable by its real path; the configured folder
  // may lead there through links (/bin on a merged /usr).
  std::error_code ec;
  std::string bin_dir = std::filesystem::canonical(PIROLAN_INSTALL_BINDIR, ec).string();
  if (ec) bin_dir = PIROLAN_INSTALL_BINDIR;
  return FilesDirectoryFor(ProgramDirectory(), bin_dir, posix::Environment("XDG_DATA_HOME"),
                           posix::HomeDirectory());
}

void CreateFolderFor(const std::string& path) { CreateFolder(ParentFolder(path)); }

}  // namespace pirolan
