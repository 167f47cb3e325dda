#pragma once

#include <sys/types.h>

namespace pirolan::posix {

// The system calls the file layer writes through. Tests replace entries to
// make a chosen step fail; the program never changes them.
struct Calls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* buf, size_t count);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  // Returns the error instead of setting errno, as posix_fallocate does.
  int (*fallocate)(int fd, off_t offset, off_t len);
  int (*ftruncate)(int fd, off_t length);
};

Calls& SystemCalls();

}  // namespace pirolan::posix
