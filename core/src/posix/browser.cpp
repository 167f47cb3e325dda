// The browsers of a Linux desktop: Firefox and the Chromium family.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "pirolan/browser.h"
#include "pirolan/chromium.h"
#include "pirolan/fileio.h"
#include "pirolan/firefox.h"

namespace pirolan {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeDirectory() {
  if (std::string home = Environment("HOME"); !home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

namespace browser {

std::vector<std::string> FirefoxRoots() {
  const std::string home = HomeDirectory();
  if (home.empty()) return {};
  return firefox::ProfileRoots(home, Environment("XDG_CONFIG_HOME"));
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace browser

void SetBrowserStartPage(const std::string& path) {
  const std::string url = browser::FileUrl(AbsolutePath(path));
  browser::Outcome outcome;
  browser::SetFirefox(url, browser::FirefoxRoots(), outcome);
  if (const std::string home = HomeDirectory(); !home.empty()) {
    chromium::SetStartPage(url,
                           chromium::DataDirectories(home, Environment("CHROME_CONFIG_HOME"),
                                                     Environment("XDG_CONFIG_HOME")),
                           outcome);
  }
  outcome.Finish();
}

}  // namespace pirolan
