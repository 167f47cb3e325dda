/*
 * Gives the process a temporary HOME holding one Firefox profile and reads that profile's start
 * page back. The constructor saves HOME, points it at the TempDir in State, clears the XDG and
 * Chrome config variables, and can write a profiles.ini naming test.default-esr; the destructor
 * sets HOME back.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../core/testutil.h"
#include "browser_sandbox.h"

namespace pirolan::test {

struct BrowserSandbox::State {
  TempDir home;
  std::string old_home;
  std::filesystem::path profile;
};

BrowserSandbox::BrowserSandbox(bool with_profile) : state_(std::make_unique<State>()) {
  // An unset HOME is saved as an empty string.
  state_->old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", state_->home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("CHROME_CONFIG_HOME");
  if (!with_profile) return;
  const auto root = state_->home.path() / ".mozilla/firefox";
  state_->profile = root / "test.default-esr";
  std::filesystem::create_directories(state_->profile);
  WriteBytes((root / "profiles.ini").string(),
             "[Profile0]\nName=default-esr\nIsRelative=1\nPath=test.default-esr\n\n"
             "[InstallTEST]\nDefault=test.default-esr\nLocked=1\n");
}

BrowserSandbox::~BrowserSandbox() { setenv("HOME", state_->old_home.c_str(), 1); }

std::string BrowserSandbox::StartPage() const {
  // Firefox keeps it in prefs.js; a user.js that sets it would win.
  const std::string key = "user_pref(\"browser.startup.homepage\", \"";
  std::string js = ReadBytes((state_->profile / "user.js").string());
  // prefs.js is read only when user.js lacks the key.
  if (js.find(key) == std::string::npos) js = ReadBytes((state_->profile / "prefs.js").string());
  // rfind takes the file's last setting.
  const std::size_t at = js.rfind(key);
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size();
  // The value is a file: URL; the browser opens the file it names.
  const std::string url = js.substr(from, js.find("\");", from) - from);
  const std::string scheme = "file://";
  if (url.rfind(scheme, 0) != 0) return url;
  std::string path;
  for (std::size_t i = scheme.size(); i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size()) {
      path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += url[i];
    }
  }
  return path;
}

}  // namespace pirolan::test
