#pragma once

// System error codes and behaviour the tests expect, by platform.
namespace pirolan::test {
#ifdef _WIN32
inline constexpr unsigned long kNotFound = 2;      // ERROR_FILE_NOT_FOUND
inline constexpr unsigned long kPathNotFound = 3;  // ERROR_PATH_NOT_FOUND
inline constexpr unsigned long kAccessDenied = 5;  // ERROR_ACCESS_DENIED
inline constexpr unsigned long kDiskFull = 112;    // ERROR_DISK_FULL
inline constexpr unsigned long kIoError = 1117;    // ERROR_IO_DEVICE
inline constexpr char kSep = '\\';
inline constexpr const char* kExeSuffix = ".exe";
// Wine grants a buffer for a 1 TiB file and fills it lazily: a test of running
// out of memory would read a terabyte there.
inline constexpr bool kTerabyteBufferFails = false;
#else
inline constexpr unsigned long kNotFound = 2;       // ENOENT
inline constexpr unsigned long kPathNotFound = 2;   // ENOENT
inline constexpr unsigned long kAccessDenied = 13;  // EACCES
inline constexpr unsigned long kDiskFull = 28;      // ENOSPC
inline constexpr unsigned long kIoError = 5;        // EIO
inline constexpr char kSep = '/';
inline constexpr const char* kExeSuffix = "";
inline constexpr bool kTerabyteBufferFails = true;
#endif
}  // namespace pirolan::test
