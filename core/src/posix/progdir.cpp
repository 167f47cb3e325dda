/*
 * The running program's folder, read from the /proc/self/exe link; empty when the link cannot be
 * read.
 */
#include "pirolan/progdir.h"

#include <unistd.h>

#include <string>

#include "pirolan/fileio.h"

namespace pirolan {

std::string ProgramDirectory() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    // readlink cuts a path that fills the buffer silently, so a full result doubles the buffer.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  return DirectoryOf(path);
}

}  // namespace pirolan
