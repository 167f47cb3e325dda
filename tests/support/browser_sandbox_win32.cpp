/*
 * Redirects HKEY_CURRENT_USER, for this process only, to a scratch key and reads Internet
 * Explorer's start page from it. The constructor creates the key and the override; the destructor
 * undoes both.
 */
#include <windows.h>

#include "browser_sandbox.h"

namespace pirolan::test {

namespace {
constexpr const char* kMain = "Software\\Microsoft\\Internet Explorer\\Main";
}

struct BrowserSandbox::State {
  std::string scratch;
  HKEY root = nullptr;
};

BrowserSandbox::BrowserSandbox(bool with_profile) : state_(std::make_unique<State>()) {
  // The process id keeps test processes that run at once apart.
  state_->scratch = "Software\\PirolanTests\\" + std::to_string(::GetCurrentProcessId());
  ::RegCreateKeyExA(HKEY_CURRENT_USER, state_->scratch.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &state_->root, nullptr);
  ::RegOverridePredefKey(HKEY_CURRENT_USER, state_->root);
  if (!with_profile) return;
  HKEY key = nullptr;
  ::RegCreateKeyExA(state_->root, kMain, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  ::RegCloseKey(key);
}

// The override is lifted first, so RegDeleteTreeA removes the scratch key from the real
// HKEY_CURRENT_USER.
BrowserSandbox::~BrowserSandbox() {
  ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  ::RegCloseKey(state_->root);
  ::RegDeleteTreeA(HKEY_CURRENT_USER, state_->scratch.c_str());
}

std::string BrowserSandbox::StartPage() const {
  char data[1024];
  DWORD size = sizeof data;
  // A missing key or value, or one longer than the buffer, yields an empty string.
  if (::RegGetValueA(state_->root, kMain, "Start Page", RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  return std::string(data);
}

}  // namespace pirolan::test
