/*
 * Replaces the POSIX file layer's call table with wrappers that fail a chosen occurrence of a step
 * and otherwise pass the call to the saved real entry. InjectFault saves the real table on its
 * first use, adds the fault and installs the wrappers; ClearFaults drops all faults and puts the
 * saved table back. All wrappers share one Injections list and the fault pointer that Hit sets,
 * which Fail and the short-write path then read, so those are only meaningful right after a Hit
 * that returned true.
 */
#include <cerrno>

#include "faults.h"
#include "posix_calls.h"

namespace pirolan::test {
namespace {

Injections injections;
Injected* fault = nullptr;  // the one the current call meets
posix::Calls real{};
bool installed = false;

bool Hit(Step step) {
  fault = injections.Hit(step);
  return fault != nullptr;
}

int Fail() {
  // The fault's error code becomes errno, and -1 is returned as the system call would.
  errno = static_cast<int>(fault->error);
  return -1;
}

int Open(const char* path, int flags, mode_t mode) {
  if (Hit(Step::kCreate)) return Fail();
  return real.open(path, flags, mode);
}

ssize_t Write(int fd, const void* buf, size_t n) {
  if (Hit(Step::kWrite)) {
    if (fault->short_write) {
      // The disk takes half, then is full: the next call fails.
      fault->short_write = false;
      // Raising the occurrence by one makes the next write the one that fails, now as a plain
      // failure since short_write is off.
      ++fault->occurrence;
      return real.write(fd, buf, n / 2);
    }
    return Fail();
  }
  return real.write(fd, buf, n);
}

int Fsync(int fd) {
  if (Hit(Step::kFlush)) return Fail();
  return real.fsync(fd);
}

int Close(int fd) {
  if (Hit(Step::kClose)) {
    // The descriptor is still closed for real, so only the reported result fails.
    real.close(fd);
    return Fail();
  }
  return real.close(fd);
}

int Rename(const char* from, const char* to) {
  if (Hit(Step::kRename)) return Fail();
  return real.rename(from, to);
}

// Like posix_fallocate, returns the error and leaves errno alone.
int Fallocate(int fd, off_t offset, off_t len) {
  if (Hit(Step::kReserve)) return static_cast<int>(fault->error);
  return real.fallocate(fd, offset, len);
}

int Ftruncate(int fd, off_t length) {
  if (Hit(Step::kCut)) return Fail();
  return real.ftruncate(fd, length);
}

}  // namespace

void InjectFault(Step step, int occurrence, unsigned long error, bool short_write) {
  // The guard keeps a later injection from saving the installed wrappers as the real table.
  if (!installed) real = posix::SystemCalls();
  installed = true;
  injections.Add({step, occurrence, error, short_write, 0});
  posix::SystemCalls() = {Open, Write, Fsync, Close, Rename, Fallocate, Ftruncate};
}

void ClearFaults() {
  injections.Clear();
  if (installed) posix::SystemCalls() = real;
}

}  // namespace pirolan::test
