// The browsers of a Linux desktop: Firefox and the Chromium family.
#include <sys/stat.h>

#include "environment.h"
#include "pirolan/browser.h"
#include "pirolan/chromium.h"
#include "pirolan/fileio.h"
#include "pirolan/firefox.h"

namespace pirolan {

using posix::Environment;
using posix::HomeDirectory;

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
