#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <nlohmann/json.hpp>

#include "pirolan/chromium.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/text.h"

namespace pirolan::chromium {
namespace {

using Json = nlohmann::ordered_json;  // keeps the keys in the file's order

std::string Join(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// A name from Local State that stays inside the data directory.
bool IsFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<Json> ParseObject(std::string_view text) {
  Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

// The browser runs on this data directory: its lock names a live process of
// this host, or another host, where we cannot tell.
bool Running(const std::string& dir) {
  std::array<char, 512> target{};
  const ssize_t n = ::readlink(Join(dir, "SingletonLock").c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return false;
  const auto lock = ParseLock(std::string_view(target.data(), static_cast<std::size_t>(n)));
  if (!lock) return false;
  std::array<char, HOST_NAME_MAX + 1> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0) return true;
  if (lock->host != host.data()) return true;
  return ::kill(static_cast<pid_t>(lock->pid), 0) == 0 || errno == EPERM;
}

void SetProfile(const std::string& url, const DataDirectory& dir, const std::string& profile,
                browser::Outcome& outcome) {
  const std::string path = Join(profile, "Preferences");
  try {
    const bool exists = FileExists(path);
    const std::string old = exists ? std::string(std::string_view(ReadWholeFile(path))) : "{}";
    const auto updated = WithStartPage(old, url);
    if (!updated) throw Error(Format(msg::kBrokenSettings, {AbsolutePath(path)}));
    if (!exists || *updated != old) WriteWholeFile(path, *updated);
    outcome.Set(dir.browser);
  } catch (const Error& e) {
    outcome.Failed(dir.browser, e.what());
  }
}

}  // namespace

std::vector<DataDirectory> DataDirectories(const std::string& home,
                                           const std::string& chrome_config_home,
                                           const std::string& xdg_config_home) {
  const std::string config = !chrome_config_home.empty() ? chrome_config_home
                             : !xdg_config_home.empty()  ? xdg_config_home
                                                         : Join(home, ".config");
  struct Family {
    const char* browser;
    const char* dir;         // below the config folder
    const char* flatpak_id;  // nullptr: no flatpak of it
  };
  static constexpr std::array<Family, 7> kFamily{{
      {"Chromium", "chromium", "org.chromium.Chromium"},
      {"Google Chrome", "google-chrome", "com.google.Chrome"},
      {"Google Chrome Beta", "google-chrome-beta", nullptr},
      {"Google Chrome Unstable", "google-chrome-unstable", nullptr},
      {"Brave", "BraveSoftware/Brave-Browser", "com.brave.Browser"},
      {"Microsoft Edge", "microsoft-edge", "com.microsoft.Edge"},
      {"Vivaldi", "vivaldi", nullptr},
  }};
  std::vector<DataDirectory> dirs;
  dirs.reserve(2 * kFamily.size() + 1);
  for (const Family& f : kFamily) dirs.push_back({f.browser, Join(config, f.dir)});
  dirs.push_back({"Chromium", Join(home, "snap/chromium/common/chromium")});
  for (const Family& f : kFamily) {
    if (f.flatpak_id == nullptr) continue;
    dirs.push_back(
        {f.browser, Join(home, std::string(".var/app/") + f.flatpak_id + "/config/" + f.dir)});
  }
  return dirs;
}

std::optional<std::vector<std::string>> Profiles(std::string_view local_state) {
  const auto json = ParseObject(local_state);
  if (!json) return std::nullopt;
  std::vector<std::string> names;
  const auto profile = json->find("profile");
  if (profile == json->end() || !profile->is_object()) return names;
  const auto cache = profile->find("info_cache");
  if (cache == profile->end() || !cache->is_object()) return names;
  for (const auto& [name, info] : cache->items()) {
    if (IsFolderName(name)) names.push_back(name);
  }
  return names;
}

std::optional<std::string> WithStartPage(std::string_view preferences, std::string_view url) {
  auto json = ParseObject(preferences);
  if (!json) return std::nullopt;
  Json& session = (*json)["session"];
  if (session.is_null()) session = Json::object();
  if (!session.is_object()) return std::nullopt;
  session["restore_on_startup"] = 4;  // open the listed pages
  session["startup_urls"] = Json::array({url});
  (*json)["homepage"] = url;
  (*json)["homepage_is_newtabpage"] = false;
  try {
    return json->dump();
  } catch (const Json::exception&) {  // a string that is not UTF-8
    return std::nullopt;
  }
}

std::optional<Lock> ParseLock(std::string_view target) {
  const std::size_t dash = target.rfind('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == target.size()) return std::nullopt;
  long pid = 0;
  for (const char c : target.substr(dash + 1)) {
    if (c < '0' || c > '9' || pid > (LONG_MAX - 9) / 10) return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  if (pid <= 0) return std::nullopt;
  return Lock{std::string(target.substr(0, dash)), pid};
}

void SetStartPage(const std::string& url, const std::vector<DataDirectory>& dirs,
                  browser::Outcome& outcome) {
  for (const DataDirectory& dir : dirs) {
    // Without "First Run" the browser has not started here yet and would
    // replace the Preferences at its first start.
    if (!browser::IsDirectory(dir.path) || !FileExists(Join(dir.path, "First Run"))) continue;
    if (Running(dir.path)) {
      outcome.Failed(dir.browser, Format(msg::kBrowserRunning, {AbsolutePath(dir.path)}));
      continue;
    }
    std::vector<std::string> profiles;
    const std::string local_state = Join(dir.path, "Local State");
    try {
      if (FileExists(local_state)) {
        auto listed = Profiles(ReadWholeFile(local_state));
        if (!listed) {
          throw Error(Format(msg::kBrokenSettings, {AbsolutePath(local_state)}));
        }
        profiles = std::move(*listed);
      }
    } catch (const Error& e) {
      outcome.Failed(dir.browser, e.what());
      continue;
    }
    if (profiles.empty()) profiles.emplace_back("Default");
    for (const std::string& name : profiles) {
      const std::string profile = Join(dir.path, name);
      if (browser::IsDirectory(profile)) SetProfile(url, dir, profile, outcome);
    }
  }
}

}  // namespace pirolan::chromium
