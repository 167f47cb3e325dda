/*
 * Loads a StringList from a whole file, replacing the list even when AdoptText returns false, and
 * saves one through a SaveFile that is committed after every piece is written.
 */
#include "pirolan/pagelist.h"

#include "pirolan/fileio.h"

namespace pirolan {

bool LoadList(const std::string& path, StringList& list) {
  StringList loaded;
  const bool whole = loaded.AdoptText(ReadWholeFile(path));
  list = std::move(loaded);
  return whole;
}

void SaveList(const std::string& path, const StringList& list) {
  SaveFile file(path, list.TextSize());
  list.WriteText([&file](std::string_view piece) { file.Write(piece); });
  file.Commit();
}

}  // namespace pirolan
