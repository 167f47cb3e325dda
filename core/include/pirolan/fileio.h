#pragma once

#include <string>
#include <string_view>

namespace pirolan {

// Reads a whole existing file; throws Error with the file-open message.
std::string ReadWholeFile(const std::string& path);

// Replaces the file at path by one holding exactly bytes. The new content goes
// to a temporary file beside the target, is flushed to disk and renamed over
// the target, so a crash or a failed write never leaves a damaged or missing
// file. A read-only target is refused. Throws Error with the file-create
// message, or "Stream-Schreibfehler" when the bytes cannot all be written.
void ReplaceFile(const std::string& path, std::string_view bytes);

// The absolute form of path, as used in the messages.
std::string AbsolutePath(const std::string& path);

// True when a file (of any kind) exists at path.
bool FileExists(const std::string& path);

}  // namespace pirolan
