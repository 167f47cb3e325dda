#pragma once

#include <string>

namespace pirolan {

// The running executable's directory, ending with its separator.
std::string ProgramDirectory();

// The directory part of an executable's full path: everything up to and
// including the last separator (or drive colon on Windows).
std::string DirectoryOf(const std::string& exe_path);

}  // namespace pirolan
