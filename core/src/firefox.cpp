// Firefox, on Windows and Linux alike: the platform says only where the
// profiles live, whether a folder is there and whether Firefox runs.
#include "pirolan/firefox.h"

#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/firefox_prefs.h"
#include "pirolan/firefox_profiles.h"

namespace pirolan::firefox {
namespace {

constexpr std::string_view kFirefox = "Firefox";

// The file's bytes, empty when there is none; throws when it exists but
// cannot be read, so that it is never replaced without its old content.
Bytes ReadIfPresent(const std::string& path) {
  browser::CheckOwner(path);
  if (!FileExists(path)) return {};
  return ReadWholeFile(path);
}

// Where Firefox opened something other than the home page at start (0 a
// blank page, 3 the last session), that value; Firefox takes user.js's over
// prefs.js's.
std::optional<int> OtherStartupPage(const PrefFile& user_js, const PrefFile& prefs_js) {
  std::optional<std::string> page = UserValue(user_js, kStartupPagePref);
  if (!page) page = UserValue(prefs_js, kStartupPagePref);
  if (page == "0") return 0;
  if (page == "3") return 3;
  return std::nullopt;
}

void SetProfile(const std::string& url, const std::string& dir, browser::Outcome& outcome) {
  const std::string user_js_path = JoinPath(dir, "user.js");
  const std::string prefs_js_path = JoinPath(dir, "prefs.js");
  const Bytes user_js_bytes = ReadIfPresent(user_js_path);
  const Bytes prefs_js_bytes = ReadIfPresent(prefs_js_path);
  const std::string_view user_js = user_js_bytes;
  const std::string_view prefs_js = prefs_js_bytes;
  const std::optional<int> startup_page =
      OtherStartupPage(ParsePrefs(user_js), ParsePrefs(prefs_js));

  // user.js only where it pins the home page (or the page at start) already.
  std::string new_user_js =
      WithValue(user_js, kHomepagePref, Literal(url)).value_or(std::string(user_js));
  std::string new_prefs_js = WithUserPref(prefs_js, kHomepagePref, Literal(url));
  if (startup_page) {
    new_user_js = WithValue(new_user_js, kStartupPagePref, "1").value_or(new_user_js);
    new_prefs_js = WithValue(new_prefs_js, kStartupPagePref, "1").value_or(new_prefs_js);
  }
  if (new_user_js != user_js) browser::WriteSettings(user_js_path, new_user_js);
  if (new_prefs_js != prefs_js || !FileExists(prefs_js_path)) {
    browser::WriteSettings(prefs_js_path, new_prefs_js);
  }
  outcome.Set(kFirefox);
  if (startup_page) outcome.StartupPageChanged(kFirefox, *startup_page);
}

// The profiles the installations under root start with; throws when
// profiles.ini is there but cannot be read.
std::vector<std::string> ProfilesOf(const std::string& root) {
  return DefaultProfiles(root, ReadIfPresent(JoinPath(root, "profiles.ini")),
                         ReadIfPresent(JoinPath(root, "installs.ini")));
}

}  // namespace

void SetStartPage(const std::string& url, const std::vector<std::string>& roots,
                  browser::Outcome& outcome) {
  for (const std::string& root : roots) {
    if (!FileExists(JoinPath(root, "profiles.ini"))) continue;
    std::vector<std::string> profiles;
    try {
      profiles = ProfilesOf(root);
    } catch (const std::exception& e) {
      outcome.Failed(kFirefox, {browser::Reason::kMessage, MessageOf(e)});
      continue;
    }
    for (const std::string& dir : profiles) {
      // A profile folder that is gone is made afresh by Firefox: nothing to set.
      if (!IsDirectory(dir)) continue;
      try {
        if (ProfileInUse(dir)) {
          outcome.Failed(kFirefox, {browser::Reason::kRunning, AbsolutePath(dir)});
        } else {
          SetProfile(url, dir, outcome);
        }
      } catch (const std::exception& e) {
        outcome.Failed(kFirefox, {browser::Reason::kMessage, MessageOf(e)});
      }
    }
  }
}

}  // namespace pirolan::firefox
