#pragma once

// Users and processes for the POSIX tests: a piece of a test run as a user
// without privileges, for the checks that root passes whatever the
// permissions say, files given to that user, and a process that has ended.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace pirolan::test {

// The traditional unprivileged user and group; no account needs to exist.
inline constexpr uid_t kNobody = 65534;

[[nodiscard]] inline bool CanActAsAnotherUser() { return ::geteuid() == 0; }

// Gives dir and everything below it (links themselves, not what they name)
// to kNobody.
inline void GiveToNobody(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    (void)::lchown(entry.path().c_str(), kNobody, kNobody);
  }
  (void)::lchown(dir.c_str(), kNobody, kNobody);
}

// A process id that belonged to a process a moment ago.
inline pid_t DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Runs f in a child process and returns what f returned, or why the child
// did not get that far.
inline std::string InChildProcess(const std::function<std::string()>& f) {
  int fds[2];
  if (::pipe(fds) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child < 0) return "(no child)";
  if (child == 0) {
    ::close(fds[0]);
    const std::string out = f();
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "(the child died)";
  return out;
}

// Runs f in a child process with kNobody's user and group ids, as InChildProcess.
inline std::string AsUnprivilegedUser(const std::function<std::string()>& f) {
  return InChildProcess([&]() -> std::string {
    const bool dropped = ::setgroups(0, nullptr) == 0 &&
                         ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                         ::setresuid(kNobody, kNobody, kNobody) == 0;
    return dropped ? f() : "(cannot drop root's ids)";
  });
}

}  // namespace pirolan::test
