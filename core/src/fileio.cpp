// The file layer's helpers that every platform shares, over its primitives.
#include "pirolan/fileio.h"

#include <algorithm>

#include "fileio_platform.h"
#include "pirolan/error.h"

namespace pirolan {

std::string JoinPath(std::string_view dir, std::string_view name) {
  const std::size_t last = dir.find_last_of("/\\");
  const char sep = dir.empty() || last == std::string_view::npos ? sys::kSeparator : dir[last];
  const std::size_t end = dir.find_last_not_of(sep);
  std::string path(dir.substr(0, end == std::string_view::npos ? 0 : end + 1));
  if (!dir.empty()) path += sep;
  const std::size_t from = path.size();
  path += name;
  if (sep == '\\')
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(from), path.end(), '/', '\\');
  return path;
}

void CreateFolder(const std::string& dir) {
  if (dir.empty() || IsDirectory(dir)) return;
  if (sys::MakeFolder(dir)) return;
  unsigned long error = LastSystemError();
  if (error == sys::kErrors.no_parent) {
    CreateFolder(sys::ParentFolder(dir));
    if (sys::MakeFolder(dir)) return;
    error = LastSystemError();
  }
  // Made meanwhile by another process.
  if (error == sys::kErrors.folder_exists && IsDirectory(dir)) return;
  throw Error(Format(msg::kFolderCreate, {AbsolutePath(dir), SystemErrorText(error)}));
}

void CreateFolderFor(const std::string& path) { CreateFolder(sys::ParentFolder(path)); }

}  // namespace pirolan
