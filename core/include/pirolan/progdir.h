#pragma once

#include <string>

namespace pirolan {

// The running executable's directory, ending with its separator.
std::string ProgramDirectory();

}  // namespace pirolan
