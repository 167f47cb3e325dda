#pragma once

// The primitives each platform's fileio.cpp supplies to the file layer's
// algorithms (savefile.cpp, fileio.cpp), which are written once over them.
// A call that fails leaves the system's error code for LastSystemError.

#include <cstddef>
#include <cstdint>
#include <string>

#include "pirolan/fileio.h"

namespace pirolan::sys {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;  // also INVALID_HANDLE_VALUE

// The separator a path gets where nothing else decides it.
extern const char kSeparator;

// What a save learns of its target before it writes a byte.
struct Target {
  std::string path;  // absolute; a symbolic link leads to its file
  bool exists = false;
  // A new file may take its name: a sticky folder lets only the owner of
  // the file or folder replace it.
  bool replaceable = true;
  // What a replacement keeps of the old file on POSIX.
  std::uint32_t mode = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
};

// The target of a save to path. Throws Error with the file-create message
// naming path when it is a folder or no regular file, or when this user may
// not write it.
Target InspectTarget(const std::string& path);

// Creates the file temp, which must not exist yet, for writing, to replace
// target: with the old file's mode, owner and group where there is one, else
// with the mode access asks for (POSIX).
Handle CreateReplacement(const std::string& temp, const Target& target, NewFile access);
// Opens the existing file at path for writing, keeping its bytes.
Handle OpenForRewrite(const std::string& path);

// Writes at most size bytes; returns how many the file took, 0 on failure.
std::size_t WriteSome(Handle file, const char* data, std::size_t size);
// Gives the file room for size bytes without changing a byte of it, and
// leaves it to be written from its start; on failure the file is as it was.
bool Reserve(Handle file, std::uint64_t size);
// Makes the file size bytes long.
bool Cut(Handle file, std::uint64_t size);
bool Flush(Handle file);
bool Close(Handle file);

// Closes an open file on every way out; Close reports how the close went.
class File {
 public:
  File() = default;
  explicit File(Handle file) : file_(file) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Close(); }

  void Reset(Handle file) {
    Close();
    file_ = file;
  }
  [[nodiscard]] Handle get() const { return file_; }
  [[nodiscard]] bool valid() const { return file_ != kNoHandle; }
  bool Close() {
    if (!valid()) return true;
    const Handle file = file_;
    file_ = kNoHandle;
    return sys::Close(file);
  }

 private:
  Handle file_ = kNoHandle;
};

// Renames the file from to the name to, replacing the file there.
bool Replace(const std::string& from, const std::string& to);
void Remove(const std::string& path);
// Creates one folder, readable only by the user.
bool MakeFolder(const std::string& dir);
// The folder holding path, without a trailing separator unless it is a root.
std::string ParentFolder(const std::string& path);

unsigned long ProcessId();

// The system's codes for the failures the algorithms tell apart.
struct ErrorCodes {
  unsigned long file_exists;    // a new file's name is taken
  unsigned long folder_exists;  // a new folder's name is taken
  unsigned long access_denied;
  unsigned long no_parent;  // a new folder's parent is missing
};
extern const ErrorCodes kErrors;

}  // namespace pirolan::sys
