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
  for (std::size_t i = 0; i < list.Count(); ++i) {
    file.Write(list[i]);
    file.Write("\r\n");
  }
  file.Commit();
}

}  // namespace pirolan
