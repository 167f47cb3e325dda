#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "pirolan/fileio.h"

namespace pirolan {

// Where a SaveFile's bytes go: the platform's half of saving, defined in its
// fileio.cpp. Destroyed before Finish, it leaves the target as it was.
class SaveTarget {
 public:
  SaveTarget() = default;
  SaveTarget(const SaveTarget&) = delete;
  SaveTarget& operator=(const SaveTarget&) = delete;
  virtual ~SaveTarget() = default;

  // Throws Error("Stream-Schreibfehler") when the system takes fewer bytes.
  virtual void Write(const char* data, std::size_t size) = 0;
  // Puts the written bytes on disk in place of the target.
  virtual void Finish() = 0;
};

// Throws Error with the file-create message when path cannot be saved.
std::unique_ptr<SaveTarget> OpenSaveTarget(const std::string& path, NewFile access);

}  // namespace pirolan
