#include "pirolan/filesdir.h"

#include "pirolan/progdir.h"

namespace pirolan {

// Windows programs keep their files beside themselves, installed or not.
std::string FilesDirectory() { return ProgramDirectory(); }

}  // namespace pirolan
