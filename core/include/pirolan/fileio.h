#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <string>
#include <string_view>
#include "pirolan/bigbuffer.h"

namespace pirolan {

// Reads a whole existing file; throws Error with the file-open message.
Bytes ReadWholeFile(const std::string& path);

// Replaces the file at path by one holding exactly bytes. The new content goes
// to a temporary file beside the target, is flushed to disk and renamed over
// the target, so a crash or a failed write never leaves a damaged or missing
// file. A read-only target is refused. Throws Error with the file-create
// message, or "Stream-Schreibfehler" when the bytes cannot all be written.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes a file as a whole or not at all: the bytes go to a temporary file
// beside the target, and only Commit flushes it to disk and renames it over
// the target. Destroyed without Commit, it removes the temporary file and
// leaves the target as it was. Writes are buffered, so many small pieces cost
// no more than one large write.
class AtomicFile {
 public:
  // Throws Error with the file-create message when the target is read-only or
  // the temporary file cannot be created. size_hint bounds the buffer.
  AtomicFile(std::string path, std::size_t size_hint);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Throws Error("Stream-Schreibfehler") when the system takes fewer bytes.
  void Write(std::string_view bytes);
  // Throws "Stream-Schreibfehler" when the flush fails, the file-create
  // message when the rename fails.
  void Commit();

 private:
  void Open();
  void WriteOut(const char* data, std::size_t size);
  void Finish();
  void Abandon() noexcept;
  void Drain();

  std::string path_;    // as the caller named it, for messages
  std::string target_;  // the absolute file that gets replaced
  std::string temp_;
  int fd_ = -1;             // POSIX
  void* handle_ = nullptr;  // Windows
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// The absolute form of path, as used in the messages.
std::string AbsolutePath(const std::string& path);

// Renames the file at from to the free name to, never replacing a file there.
// Throws Error("Datei "from" kann nicht als "to" gesichert werden. <reason>").
void MoveAside(const std::string& from, const std::string& to);

// True when a file (of any kind) exists at path.
bool FileExists(const std::string& path);

}  // namespace pirolan
