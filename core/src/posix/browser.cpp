// The browsers of a Linux desktop: Firefox and the Chromium family, in the
// home folder of the user they belong to.
#include "pirolan/browser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "environment.h"
#include "pirolan/chromium.h"
#include "pirolan/error.h"
#include "pirolan/fileio.h"
#include "pirolan/firefox.h"

namespace pirolan {

using posix::AbsoluteEnvironment;
using posix::HomeDirectory;

namespace browser {
namespace {

// The user whose browsers these are: the home folder's owner. Root started
// with another user's HOME (sudo -E) acts for that user.
struct stat HomeOwner() {
  struct stat st {};
  if (::stat(HomeDirectory().c_str(), &st) != 0) {
    st.st_uid = ::geteuid();
    st.st_gid = ::getegid();
  }
  return st;
}

}  // namespace

void CheckOwner(const std::string& path) {
  const uid_t owner = HomeOwner().st_uid;
  struct stat st {};
  // The file, or the one a link leads to; a new file goes into the folder.
  if (::stat(path.c_str(), &st) != 0) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (errno != ENOENT || ::stat(folder.c_str(), &st) != 0) return;  // the read or write says why
  }
  if (st.st_uid != owner) throw Error(Format(msg::kOtherOwner, {AbsolutePath(path)}));
}

void WriteSettings(const std::string& path, std::string_view bytes) {
  CheckOwner(path);
  const bool existed = FileExists(path);
  WriteWholeFile(path, bytes, NewFile::OwnerOnly);
  const struct stat owner = HomeOwner();
  // Root makes the file for the user whose browser reads it; lchown: a link
  // put there meanwhile is not followed.
  if (!existed && owner.st_uid != ::geteuid()) {
    if (::lchown(path.c_str(), owner.st_uid, owner.st_gid) != 0) {
      throw FileCreateError(path, LastSystemError());
    }
  }
}

}  // namespace browser

browser::Outcome SetBrowserStartPage(const std::string& path) {
  browser::Outcome outcome(browser::FileUrl(AbsolutePath(path)));
  firefox::SetStartPage(outcome.url(), firefox::Roots(), outcome);
  if (const std::string home = HomeDirectory(); !home.empty()) {
    chromium::SetStartPage(
        outcome.url(),
        chromium::DataDirectories(home, AbsoluteEnvironment("CHROME_CONFIG_HOME"),
                                  AbsoluteEnvironment("XDG_CONFIG_HOME")),
        outcome);
  }
  return outcome;
}

}  // namespace pirolan
