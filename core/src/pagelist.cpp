#include "pirolan/pagelist.h"

#include "pirolan/fileio.h"

namespace pirolan {

void LoadList(const std::string& path, StringList& list) {
  StringList loaded;
  loaded.SetText(ReadWholeFile(path));
  list = std::move(loaded);
}

void SaveList(const std::string& path, const StringList& list) { ReplaceFile(path, list.Text()); }

}  // namespace pirolan
