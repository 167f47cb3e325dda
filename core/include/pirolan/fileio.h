#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "pirolan/bigbuffer.h"

// Paths are the system's bytes on POSIX and UTF-8 on Windows, where each call
// to the system takes them as UTF-16.

namespace pirolan {

// Reads a whole existing file; throws Error with the file-open message.
Bytes ReadWholeFile(const std::string& path);

// Who may read a file that a save makes new: everyone (as the system's
// defaults say), or its owner only, as browsers keep their settings. On
// POSIX an OwnerOnly file is created 0600; a file that exists keeps its
// mode. Windows gives a new file its folder's rights either way.
enum class NewFile { Shared, OwnerOnly };

// Writes a file as a whole or not at all: the bytes go to a temporary file
// beside the target, and only Commit flushes it to disk and renames it over
// the target, so a crash or a failed write never leaves a damaged or missing
// file. Destroyed without Commit, it removes the temporary file and leaves the
// target as it was. Writes are buffered, so many small pieces cost no more
// than one large write.
class SaveFile {
 public:
  // Throws Error with the file-create message when the target is read-only or
  // the temporary file cannot be created. size_hint bounds the buffer.
  SaveFile(const std::string& path, std::size_t size_hint, NewFile access = NewFile::Shared);
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;
  ~SaveFile();

  // Throws Error("Stream-Schreibfehler") when the system takes fewer bytes.
  void Write(std::string_view bytes);
  // Throws "Stream-Schreibfehler" when the flush fails, the file-create
  // message when the rename fails.
  void Commit();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Replaces the file at path by one holding exactly bytes, as SaveFile does.
void WriteWholeFile(const std::string& path, std::string_view bytes,
                    NewFile access = NewFile::Shared);

// The absolute form of path, as used in the messages.
std::string AbsolutePath(const std::string& path);

// Renames the file at from to the free name to, never replacing a file there.
// Throws Error("Datei "from" kann nicht als "to" gesichert werden. <reason>").
void MoveAside(const std::string& from, const std::string& to);

// True when a file (of any kind) exists at path.
bool FileExists(const std::string& path);

}  // namespace pirolan
