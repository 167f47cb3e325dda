#include "pirolan/chromium.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "fd.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"

namespace pirolan::chromium {
namespace {

using Json = nlohmann::json;

// Settings files larger than this are no browser's own: they are left as
// they are instead of holding the window up.
constexpr off_t kMaxSettingsSize = off_t{32} << 20;

// A name from Local State that stays inside the data directory.
bool IsFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// --- Reading JSON without building it -------------------------------------
//
// The library's SAX parser checks the whole text in one pass, without
// recursion; the handlers below stop it at the browser's depth limit and
// pick out what is needed. Nothing is copied into a tree.

// Accepts JSON nested at most kMaxDepth deep; tells on_open(depth, object)
// of each object or array that opens and on_key(depth, key) of each key.
template <class OnOpen, class OnKey>
class SettingsReader {
 public:
  SettingsReader(OnOpen on_open, OnKey on_key) : on_open_(on_open), on_key_(on_key) {}

  bool null() { return true; }
  bool boolean(bool /*value*/) { return true; }
  bool number_integer(Json::number_integer_t /*value*/) { return true; }
  bool number_unsigned(Json::number_unsigned_t /*value*/) { return true; }
  bool number_float(Json::number_float_t /*value*/, const std::string& /*text*/) { return true; }
  bool string(std::string& /*value*/) { return true; }
  bool binary(Json::binary_t& /*value*/) { return false; }
  bool start_object(std::size_t /*elements*/) { return Open(true); }
  bool key(std::string& key) {
    on_key_(depth_, key);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*elements*/) { return Open(false); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t /*at*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& /*e*/) {
    return false;
  }

 private:
  bool Open(bool object) {
    if (++depth_ > kMaxDepth) return false;
    on_open_(depth_, object);
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }

  OnOpen on_open_;
  OnKey on_key_;
  int depth_ = 0;
};

// Reads text with the handlers; false when it is no JSON object within the
// depth limit.
template <class OnOpen, class OnKey>
bool ReadSettings(std::string_view text, OnOpen on_open, OnKey on_key) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || text[first] != '{') return false;
  SettingsReader<OnOpen, OnKey> reader(on_open, on_key);
  return Json::sax_parse(text, &reader);
}

// --- Positions in JSON that the parser has accepted ------------------------

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// From an opening quote to just past the closing one.
std::size_t StringEnd(std::string_view text, std::size_t at) {
  for (++at; text[at] != '"'; ++at) {
    if (text[at] == '\\') ++at;
  }
  return at + 1;
}

// Just past the value that starts at at: a string, a bracketed run, or a
// number or word up to the next delimiter.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
  if (text[at] == '"') return StringEnd(text, at);
  if (text[at] != '{' && text[at] != '[') {
    while (at < text.size() && !IsSpace(text[at]) && text[at] != ',' && text[at] != '}' &&
           text[at] != ']') {
      ++at;
    }
    return at;
  }
  for (int depth = 0;;) {
    const char c = text[at];
    if (c == '"') {
      at = StringEnd(text, at);
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return at + 1;
    ++at;
  }
}

struct Member {
  std::string key;
  std::size_t value_begin;
  std::size_t value_end;
};

// The members of the object that opens at open, and where it closes.
std::vector<Member> Members(std::string_view text, std::size_t open, std::size_t& close) {
  std::vector<Member> members;
  std::size_t at = SkipSpace(text, open + 1);
  while (text[at] == '"') {
    const std::size_t key_end = StringEnd(text, at);
    const std::string_view quoted = text.substr(at, key_end - at);
    std::string key = quoted.find('\\') == std::string_view::npos
                          ? std::string(quoted.substr(1, quoted.size() - 2))
                          : Json::parse(quoted).get<std::string>();
    const std::size_t value = SkipSpace(text, SkipSpace(text, key_end) + 1);  // past ':'
    const std::size_t value_end = ValueEnd(text, value);
    members.push_back({std::move(key), value, value_end});
    at = SkipSpace(text, value_end);
    if (text[at] == ',') at = SkipSpace(text, at + 1);
  }
  close = at;
  return members;
}

// Replacements of byte ranges, applied in one pass.
class Edits {
 public:
  void Replace(std::size_t begin, std::size_t end, std::string with) {
    edits_.push_back({begin, end, std::move(with)});
  }
  void Insert(std::size_t at, std::string text) { Replace(at, at, std::move(text)); }
  [[nodiscard]] std::string Apply(std::string_view text) {
    std::stable_sort(edits_.begin(), edits_.end(),
                     [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(text.size() + 256);
    std::size_t copied = 0;
    for (const Edit& e : edits_) {
      out.append(text.substr(copied, e.begin - copied));
      out += e.with;
      copied = e.end;
    }
    out.append(text.substr(copied));
    return out;
  }

 private:
  struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string with;
  };
  std::vector<Edit> edits_;
};

// In the object that opens at open, the value of every member named in
// values becomes that value; those it lacks are added at its end, in order.
void SetMembers(std::string_view text, std::size_t open,
                const std::vector<std::pair<std::string_view, std::string>>& values, Edits& edits) {
  std::size_t close = 0;
  const std::vector<Member> members = Members(text, open, close);
  std::string added;
  for (const auto& [name, value] : values) {
    bool found = false;
    for (const Member& m : members) {
      if (m.key != name) continue;
      edits.Replace(m.value_begin, m.value_end, value);
      found = true;
    }
    if (found) continue;
    if (!members.empty() || !added.empty()) added += ',';
    added += Json(name).dump() + ':' + value;
  }
  if (!added.empty()) edits.Insert(close, std::move(added));
}

// --- Is the browser running? -----------------------------------------------

// Reads a link; empty when there is none.
std::string LinkTarget(const std::string& path) {
  std::array<char, PATH_MAX> target{};
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return {};
  return {target.data(), static_cast<std::size_t>(n)};
}

// The browser answers on SingletonSocket, a link into a folder of its own
// that holds the same cookie as the data directory; a socket that takes the
// connection, or whose queue is full, belongs to a running browser. This
// holds for one in another process namespace (flatpak) too.
bool SocketAnswers(const std::string& dir) {
  const std::string link = JoinPath(dir, "SingletonSocket");
  std::string socket = LinkTarget(link);
  if (socket.empty()) {
    struct stat st {};
    if (::lstat(link.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    socket = link;  // an older browser's socket, right in the data directory
  } else {
    const std::string cookie = LinkTarget(JoinPath(dir, "SingletonCookie"));
    const std::string socket_dir = socket.substr(0, socket.rfind('/') + 1);
    if (cookie.empty() || LinkTarget(socket_dir + "SingletonCookie") != cookie) return false;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socket.data(), socket.size());
  const posix::Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.valid()) return false;
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return true;
  }
  return errno == EAGAIN || errno == EINPROGRESS;
}

// The name a process runs under: its program's file name, or, where another
// user's program is hidden from us, the name the kernel keeps for it.
std::string ProcessName(int pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  if (const std::string exe = LinkTarget(proc + "/exe"); !exe.empty()) {
    return exe.substr(exe.rfind('/') + 1);
  }
  try {
    std::string comm(std::string_view(ReadWholeFile(proc + "/comm")));
    while (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
  } catch (const Error&) {
    return {};
  }
}

// The process lives and is a browser of the family (unknown: taken to be one).
bool IsBrowserProcess(int pid) {
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  const std::string name = ProcessName(pid);
  if (name.empty()) return true;
  static constexpr std::array<std::string_view, 6> kPrograms = {
      "chromium", "chromium-browser", "chrome", "brave", "msedge", "vivaldi-bin"};
  return std::find(kPrograms.begin(), kPrograms.end(), name) != kPrograms.end();
}

std::string HostName() {
  std::array<char, HOST_NAME_MAX + 1> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0) return {};
  return host.data();
}

// As the browser decides at its own start whether another one holds the
// data directory.
bool Running(const std::string& dir) {
  if (SocketAnswers(dir)) return true;
  const auto lock = ParseLock(LinkTarget(JoinPath(dir, "SingletonLock")));
  if (!lock) return false;
  if (lock->host != HostName()) return true;
  return lock->pid && IsBrowserProcess(*lock->pid);
}

// --- Setting the start page ------------------------------------------------

// The bytes of a settings file; nullopt when it is too large to be one.
std::optional<Bytes> ReadSettingsFile(const std::string& path) {
  browser::CheckOwner(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && st.st_size > kMaxSettingsSize) return std::nullopt;
  return ReadWholeFile(path);
}

Error BrokenSettings(const std::string& path) {
  return Error(Format(msg::kBrokenSettings, {AbsolutePath(path)}));
}

void SetProfile(const std::string& url, const DataDirectory& dir, const std::string& profile,
                browser::Outcome& outcome) {
  const std::string path = JoinPath(profile, "Preferences");
  try {
    const bool exists = FileExists(path);
    const std::optional<Bytes> old = exists ? ReadSettingsFile(path) : Bytes("{}");
    const auto updated = old ? WithStartPage(*old, url) : std::nullopt;
    if (!updated) throw BrokenSettings(path);
    if (!exists || *updated != std::string_view(*old)) browser::WriteSettings(path, *updated);
    outcome.Set(dir.browser);
  } catch (const std::exception& e) {
    outcome.Failed(dir.browser, {browser::Reason::kMessage, MessageOf(e)});
  }
}

// The profiles Local State lists, Default when it lists none.
std::vector<std::string> ListedProfiles(const std::string& dir) {
  const std::string local_state = JoinPath(dir, "Local State");
  std::vector<std::string> profiles;
  if (FileExists(local_state)) {
    const auto text = ReadSettingsFile(local_state);
    auto listed = text ? Profiles(*text) : std::nullopt;
    if (!listed) throw BrokenSettings(local_state);
    profiles = std::move(*listed);
  }
  if (profiles.empty()) profiles.emplace_back("Default");
  return profiles;
}

}  // namespace

std::vector<DataDirectory> DataDirectories(const std::string& home,
                                           const std::string& chrome_config_home,
                                           const std::string& xdg_config_home) {
  // A relative folder is ignored, as the XDG rules say.
  const auto absolute = [](const std::string& p) { return !p.empty() && p.front() == '/'; };
  const std::string config = absolute(chrome_config_home) ? chrome_config_home
                             : absolute(xdg_config_home)  ? xdg_config_home
                                                          : JoinPath(home, ".config");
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
  for (const Family& f : kFamily) dirs.push_back({f.browser, JoinPath(config, f.dir)});
  dirs.push_back({"Chromium", JoinPath(home, "snap/chromium/common/chromium")});
  for (const Family& f : kFamily) {
    if (f.flatpak_id == nullptr) continue;
    dirs.push_back(
        {f.browser, JoinPath(home, std::string(".var/app/") + f.flatpak_id + "/config/" + f.dir)});
  }
  return dirs;
}

std::optional<std::vector<std::string>> Profiles(std::string_view local_state) {
  // The keys of the object at profile.info_cache: the object at depth 3
  // under those keys. The browser keeps the last of equal keys, so the last
  // such object counts.
  std::array<std::string, 3> keys;  // the key read last at depths 1 and 2
  bool in_cache = false;
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  const auto on_open = [&](int depth, bool object) {
    if (depth < 3) keys[static_cast<std::size_t>(depth)].clear();  // an array has no keys
    if (depth != 3) return;
    in_cache = object && keys[1] == "profile" && keys[2] == "info_cache";
    if (in_cache) {
      names.clear();
      seen.clear();
    }
  };
  const auto on_key = [&](int depth, const std::string& key) {
    if (depth < 3) {
      keys[static_cast<std::size_t>(depth)] = key;
    } else if (depth == 3 && in_cache && IsFolderName(key) && seen.insert(key).second) {
      names.push_back(key);
    }
  };
  if (!ReadSettings(local_state, on_open, on_key)) return std::nullopt;
  return names;
}

std::optional<std::string> WithStartPage(std::string_view preferences, std::string_view url) {
  if (!ReadSettings(
          preferences, [](int, bool) {}, [](int, const std::string&) {})) {
    return std::nullopt;
  }
  std::string url_json;
  try {
    url_json = Json(url).dump();
  } catch (const Json::exception&) {  // not UTF-8
    return std::nullopt;
  }
  const std::string start_pages = "4";  // open the listed pages
  const std::string url_list = '[' + url_json + ']';
  Edits edits;
  const std::size_t top = SkipSpace(preferences, 0);
  std::size_t close = 0;
  const std::vector<Member> members = Members(preferences, top, close);
  // The browser keeps the last of equal keys: that session is the one to set.
  const Member* session = nullptr;
  for (const Member& m : members) {
    if (m.key == "session") session = &m;
  }
  std::string new_session;
  if (session != nullptr && preferences[session->value_begin] == '{') {
    SetMembers(preferences, session->value_begin,
               {{"restore_on_startup", start_pages}, {"startup_urls", url_list}}, edits);
  } else if (session != nullptr && preferences.substr(session->value_begin, 4) != "null") {
    return std::nullopt;  // no object the browser could read its start pages from
  } else {
    new_session =
        R"({"restore_on_startup":)" + start_pages + R"(,"startup_urls":)" + url_list + '}';
  }
  std::vector<std::pair<std::string_view, std::string>> top_values;
  if (!new_session.empty()) top_values.emplace_back("session", new_session);
  top_values.emplace_back("homepage", url_json);
  top_values.emplace_back("homepage_is_newtabpage", "false");
  SetMembers(preferences, top, top_values, edits);
  return edits.Apply(preferences);
}

std::optional<Lock> ParseLock(std::string_view target) {
  const std::size_t dash = target.rfind('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  Lock lock{std::string(target.substr(0, dash)), std::nullopt};
  int pid = 0;
  const std::string_view digits = target.substr(dash + 1);
  for (const char c : digits) {
    if (c < '0' || c > '9' || pid > (INT_MAX - (c - '0')) / 10) return lock;
    pid = pid * 10 + (c - '0');
  }
  if (!digits.empty() && pid > 0) lock.pid = pid;
  return lock;
}

void SetStartPage(const std::string& url, const std::vector<DataDirectory>& dirs,
                  browser::Outcome& outcome) {
  for (const DataDirectory& dir : dirs) {
    // Without "First Run" the browser has not started here yet and would
    // replace the Preferences at its first start.
    if (!IsDirectory(dir.path) || !FileExists(JoinPath(dir.path, "First Run"))) continue;
    if (Running(dir.path)) {
      outcome.Failed(dir.browser, {browser::Reason::kRunning, AbsolutePath(dir.path)});
      continue;
    }
    std::vector<std::string> profiles;
    try {
      profiles = ListedProfiles(dir.path);
    } catch (const std::exception& e) {
      outcome.Failed(dir.browser, {browser::Reason::kMessage, MessageOf(e)});
      continue;
    }
    for (const std::string& name : profiles) {
      const std::string profile = JoinPath(dir.path, name);
      if (IsDirectory(profile)) SetProfile(url, dir, profile, outcome);
    }
  }
}

}  // namespace pirolan::chromium
