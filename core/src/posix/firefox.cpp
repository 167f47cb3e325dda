// Firefox on Linux: where its profiles live and whether it runs on one.
#include "pirolan/firefox.h"

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

#include <array>
#include <cerrno>
#include <climits>
#include <string_view>

#include "environment.h"
#include "fd.h"
#include "pirolan/fileio.h"
#include "pirolan/firefox_profiles.h"

namespace pirolan::firefox {
namespace {

// Another process holds a write lock on the file, as a running Firefox does
// on .parentlock.
bool FcntlLocked(const std::string& path) {
  const posix::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd.get(), F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// The "lock" link an old Firefox, or one on a file system without fcntl
// locks, holds: "<address>:<pid>". A "+" before the pid marks a Firefox that
// also held the fcntl lock: with that lock free, it is gone. Without it the
// link counts while its process lives, and always for an address that is not
// this machine's loopback, as Firefox itself judges it.
bool LinkLocked(const std::string& path) {
  std::array<char, 256> buffer{};
  const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return false;
  const std::string_view target(buffer.data(), static_cast<std::size_t>(n));
  const std::size_t colon = target.rfind(':');
  if (colon == std::string_view::npos || target.substr(colon + 1, 1) == "+") return false;
  long pid = 0;
  for (const char c : target.substr(colon + 1)) {
    if (c < '0' || c > '9' || pid > (INT_MAX - 9) / 10) return false;
    pid = pid * 10 + (c - '0');
  }
  if (pid <= 0) return false;
  if (target.substr(0, 4) != "127.") return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

std::vector<std::string> Roots() {
  const std::string home = posix::HomeDirectory();
  if (home.empty()) return {};
  return ProfileRoots(home, posix::Environment("XDG_CONFIG_HOME"));
}

bool ProfileInUse(const std::string& profile) {
  return FcntlLocked(JoinPath(profile, ".parentlock")) || LinkLocked(JoinPath(profile, "lock"));
}

}  // namespace pirolan::firefox
