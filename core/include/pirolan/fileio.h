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

// Who may read a file that a save creates. An existing file keeps its own
// mode either way; on Windows both are the same.
enum class NewFile { Shared, OwnerOnly };

// Writes a file as a whole or not at all: the bytes go to a temporary file
// beside the target, and only Commit flushes it to disk and renames it over
// the target, so a crash or a failed write never leaves a damaged or missing
// file. Destroyed without Commit, it removes the temporary file and leaves the
// target as it was. Writes are buffered, so many small pieces cost no more
// than one large write.
//
// When no file can be made beside the target (a folder the user may not
// write) but the target itself may be written, Commit rewrites the target in
// place: room for the new bytes first, so that a full disk leaves the old file
// as it was, then the bytes, then the file is cut to their size.
class SaveFile {
 public:
  // Throws Error with the file-create message when the target is read-only or
  // the temporary file cannot be created. size_hint bounds the buffer. A new
  // file (and the temporary file) is readable by everyone the system's
  // defaults allow, or by its owner alone (mode 0600 on POSIX).
  SaveFile(const std::string& path, std::size_t size_hint, NewFile access = NewFile::Shared);
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;
  ~SaveFile();

  // Throws Error("Stream-Schreibfehler") when the system takes fewer bytes.
  void Write(std::string_view bytes);
  // Throws "Stream-Schreibfehler" when the flush fails or the disk has no
  // room, the file-create message when the rename fails.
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

// True for an existing folder, or a link to one.
bool IsDirectory(const std::string& path);

// name below dir, joined by dir's own separator ("/" or "\"), or the
// system's where dir has none; dir's trailing separators count once, and an
// empty dir gives name itself. Below a folder with "\", name's "/" become "\".
std::string JoinPath(std::string_view dir, std::string_view name);

// The folder part of a path: everything up to and including the last
// separator (or drive colon on Windows); empty for a bare name.
std::string DirectoryOf(const std::string& path);

// Creates the folder dir with any missing parents, each readable only by the
// user (mode 0700 on POSIX). Does nothing when it exists. Throws Error naming
// the folder that could not be created.
void CreateFolder(const std::string& dir);

// Creates the folder that holds the file at path, as CreateFolder does.
void CreateFolderFor(const std::string& path);

}  // namespace pirolan
