// Firefox, on Windows and Linux alike: the platform says only where the
// profiles live (FirefoxRoots) and whether a folder is there.
#include "pirolan/browser.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/firefox.h"

namespace pirolan::browser {
namespace {

constexpr std::string_view kFirefox = "Firefox";

// The file's bytes, empty when there is none; throws when it exists but
// cannot be read, so that it is never replaced without its old content.
Bytes ReadIfPresent(const std::string& path) {
  if (!FileExists(path)) return {};
  return ReadWholeFile(path);
}

}  // namespace

void SetFirefox(const std::string& url, const std::vector<std::string>& roots, Outcome& outcome) {
  for (const std::string& root : roots) {
    const std::string ini = firefox::JoinPath(root, "profiles.ini");
    if (!FileExists(ini)) continue;
    std::vector<std::string> profiles;
    try {
      profiles = firefox::DefaultProfiles(root, ReadWholeFile(ini),
                                          ReadIfPresent(firefox::JoinPath(root, "installs.ini")));
    } catch (const Error& e) {
      outcome.Failed(kFirefox, e.what());
      continue;
    }
    for (const std::string& dir : profiles) {
      // A profile folder that is gone is made afresh by Firefox: nothing to set.
      if (!IsDirectory(dir)) continue;
      try {
        const std::string user_js = firefox::JoinPath(dir, "user.js");
        const Bytes old = ReadIfPresent(user_js);
        const std::string updated = firefox::WithHomepage(old, url);
        if (std::string_view(old) != updated || !FileExists(user_js)) {
          WriteWholeFile(user_js, updated);
        }
        outcome.Set(kFirefox);
      } catch (const Error& e) {
        outcome.Failed(kFirefox, e.what());
      }
    }
  }
}

}  // namespace pirolan::browser
