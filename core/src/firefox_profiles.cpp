// profiles.ini and installs.ini, read the way Firefox reads them: which
// profile each installation starts with, and where they live.
#include "pirolan/firefox_profiles.h"

#include <algorithm>

#include "pirolan/fileio.h"

namespace pirolan::firefox {
namespace {

// Strips only spaces and tabs. CR and LF never reach it because ParseIni splits lines on them
// first.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  // substr clamps to the length of s, so a shorter s compares unequal instead of throwing.
  return s.substr(0, prefix.size()) == prefix;
}

// A path that does not start with "/" is a Windows one.
bool IsWindowsPath(std::string_view path) { return !StartsWith(path, "/"); }

bool IsAbsolute(std::string_view path) {
  // A leading slash or backslash, or a drive letter as in "C:\Profiles", counts as absolute;
  // "Profiles/x.default" does not.
  return StartsWith(path, "/") || StartsWith(path, "\\") || (path.size() >= 2 && path[1] == ':');
}

std::string NativeSeparators(std::string path, bool windows) {
  if (windows) std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

// Returns the first match among duplicate keys, or null when the key is absent.
const std::string* IniSection::Find(std::string_view key) const {
  for (const auto& [k, v] : keys) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::vector<IniSection> ParseIni(std::string_view text) {
  // Without this, a file with a UTF-8 byte order mark would have a first line not starting with
  // '[', and its section header would be lost.
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<IniSection> sections;
  while (!text.empty()) {
    // Splitting on either CR or LF makes a CRLF ending leave an empty line, which the empty-line
    // check below skips.
    const std::size_t nl = text.find_first_of("\r\n");
    std::string_view line = Trim(text.substr(0, nl));
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // For "[Profile0]" the name is the text between the brackets, "Profile0"; a line without ']'
      // starts no section.
      if (close != std::string_view::npos)
        sections.push_back({std::string(line.substr(1, close - 1)), {}});
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || sections.empty()) continue;
    sections.back().keys.emplace_back(std::string(Trim(line.substr(0, eq))),
                                      std::string(Trim(line.substr(eq + 1))));
  }
  return sections;
}

// Defaults come from the Install sections of profiles.ini, then from every section of
// installs.ini. Duplicates collapse at the end, keeping the first.
std::vector<std::string> DefaultProfiles(const std::string& root, std::string_view profiles_ini,
                                         std::string_view installs_ini) {
  const std::vector<IniSection> profiles = ParseIni(profiles_ini);
  std::vector<std::string> chosen;  // Path values as written in the ini files
  for (const IniSection& s : profiles) {
    if (StartsWith(s.name, "Install")) {
      if (const std::string* d = s.Find("Default"); d && !d->empty()) chosen.push_back(*d);
    }
  }
  for (const IniSection& s : ParseIni(installs_ini)) {
    if (const std::string* d = s.Find("Default"); d && !d->empty()) chosen.push_back(*d);
  }
  std::vector<const IniSection*> listed;
  for (const IniSection& s : profiles) {
    // Only Profile sections that have a Path are listed, which lets the lookups below dereference
    // Find("Path") without a check.
    if (StartsWith(s.name, "Profile") && s.Find("Path")) listed.push_back(&s);
  }
  // Without installation records Firefox falls back to the profile marked as
  // default, or to the only profile there is.
  if (chosen.empty()) {
    for (const IniSection* s : listed) {
      if (const std::string* d = s->Find("Default"); d && *d == "1")
        chosen.push_back(*s->Find("Path"));
    }
  }
  // With two or more profiles and none marked Default=1, nothing is chosen and the result is
  // empty.
  if (chosen.empty() && listed.size() == 1) chosen.push_back(*listed.front()->Find("Path"));

  std::vector<std::string> dirs;
  for (const std::string& path : chosen) {
    // A path shaped as absolute stays absolute unless its listed profile says IsRelative=1, and
    // the reverse holds too. Without a listed match, the shape decides.
    bool relative = !IsAbsolute(path);
    for (const IniSection* s : listed) {
      if (*s->Find("Path") == path) {
        const std::string* r = s->Find("IsRelative");
        relative = r ? *r == "1" : relative;
        break;
      }
    }
    // Relative paths are joined to the root. Absolute ones take the root's separators, so a
    // Windows root turns "D:/ff/p" into "D:\ff\p".
    std::string dir = relative ? JoinPath(root, path) : NativeSeparators(path, IsWindowsPath(root));
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
  }
  return dirs;
}

std::vector<std::string> ProfileRoots(const std::string& home, const std::string& xdg_config_home) {
  std::vector<std::string> roots;
  // XDG_CONFIG_HOME counts only when it is absolute. When it is empty or relative, home/.config is
  // used instead, and that root comes first in the returned order.
  const std::string config = !xdg_config_home.empty() && xdg_config_home.front() == '/'
                                 ? xdg_config_home
                                 : JoinPath(home, ".config");
  roots.push_back(JoinPath(config, "mozilla/firefox"));
  roots.push_back(JoinPath(home, ".mozilla/firefox"));
  roots.push_back(JoinPath(home, "snap/firefox/common/.mozilla/firefox"));
  roots.push_back(JoinPath(home, ".var/app/org.mozilla.firefox/.mozilla/firefox"));
  roots.push_back(JoinPath(home, ".var/app/org.mozilla.firefox/config/mozilla/firefox"));
  return roots;
}

}  // namespace pirolan::firefox
