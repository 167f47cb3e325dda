#pragma once

#include <string>

#include "pirolan/stringlist.h"

namespace pirolan {

inline constexpr const char* kListFileName = "webseiten.txt";

// Replaces every entry of list by the entries of the list file. On failure the
// list is unchanged. Returns false when a NUL ended the list early: the file
// then holds bytes that saving the list would drop.
bool LoadList(const std::string& path, StringList& list);

// Writes every entry followed by CR LF; an empty list gives an empty file.
void SaveList(const std::string& path, const StringList& list);

}  // namespace pirolan
