#pragma once

#include <memory>
#include <string>

namespace pirolan::test {

// Gives the test process a browser setting of its own: on Linux a temporary
// HOME with one Firefox profile, on Windows HKEY_CURRENT_USER redirected to a
// scratch key. The real user's settings are never touched.
class BrowserSandbox {
 public:
  explicit BrowserSandbox(bool with_profile = true);
  BrowserSandbox(const BrowserSandbox&) = delete;
  BrowserSandbox& operator=(const BrowserSandbox&) = delete;
  ~BrowserSandbox();

  // The file the browser would open as its start page, "" if unset.
  [[nodiscard]] std::string StartPage() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pirolan::test
