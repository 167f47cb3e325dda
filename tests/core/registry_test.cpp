#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "pirolan/browser.h"
#include "pirolan/error.h"
#include "pirolan/win32_calls.h"

namespace pirolan {
namespace {

constexpr const char* kMain = "Software\\Microsoft\\Internet Explorer\\Main";

// Points HKEY_CURRENT_USER of this process at a scratch key of the test's
// own, so the user's real browser settings are never touched.
class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = "Software\\PirolanTests\\" + std::to_string(::GetCurrentProcessId());
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, scratch_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, &root_, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegOverridePredefKey(HKEY_CURRENT_USER, root_), ERROR_SUCCESS);
    saved_ = win32::Registry();
    win32::Registry() = {CountingOpen, saved_.set, CountingClose};
    opened_ = closed_ = 0;
  }
  void TearDown() override {
    win32::Registry() = saved_;
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegCloseKey(root_);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, scratch_.c_str());
  }

  void CreateMainKey() {
    HKEY key = nullptr;
    ASSERT_EQ(
        ::RegCreateKeyExA(root_, kMain, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ::RegCloseKey(key);
  }
  bool MainKeyExists() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root_, kMain, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
  }
  // The raw value: type and bytes, the terminating NUL included.
  std::pair<DWORD, std::string> Value() {
    DWORD type = 0;
    DWORD size = 0;
    if (::RegGetValueA(root_, kMain, "Start Page", RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                       &size) != ERROR_SUCCESS) {
      return {REG_NONE, {}};
    }
    std::string data(size, '\0');
    ::RegGetValueA(root_, kMain, "Start Page", RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(),
                   &size);
    data.resize(size);
    return {type, data};
  }

  static LONG WINAPI CountingOpen(HKEY root, LPCSTR path, DWORD options, REGSAM sam, PHKEY out) {
    const LONG rc = saved_.open(root, path, options, sam, out);
    if (rc == ERROR_SUCCESS) ++opened_;
    EXPECT_EQ(root, HKEY_CURRENT_USER);
    EXPECT_STREQ(path, kMain);
    EXPECT_EQ(options, 0u);
    EXPECT_EQ(sam, static_cast<REGSAM>(KEY_ALL_ACCESS));
    return rc;
  }
  static LONG WINAPI DeniedSet(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD) {
    return ERROR_ACCESS_DENIED;
  }
  static LONG WINAPI CountingClose(HKEY key) {
    ++closed_;
    return saved_.close(key);
  }

  std::string scratch_;
  HKEY root_ = nullptr;
  static inline win32::RegistryCalls saved_{};
  static inline int opened_ = 0;
  static inline int closed_ = 0;
};

TEST_F(RegistryTest, WritesThePathAsStringWithItsNul) {
  CreateMainKey();
  const std::string path = "C:\\Programme\\Pirolan\\prl.htm";
  SetBrowserStartPage(path);
  EXPECT_EQ(Value(), std::make_pair(DWORD{REG_SZ}, path + '\0'));
  SetBrowserStartPage(path);
  EXPECT_EQ(Value(), std::make_pair(DWORD{REG_SZ}, path + '\0'));
  EXPECT_EQ(opened_, 2);
  EXPECT_EQ(closed_, 2);
}

TEST_F(RegistryTest, ReplacesAnOlderValueAndKeepsEightBitBytes) {
  CreateMainKey();
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(root_, kMain, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const char old[] = "http://www.example.org/";
  ::RegSetValueExA(key, "Start Page", 0, REG_SZ, reinterpret_cast<const BYTE*>(old), sizeof old);
  ::RegCloseKey(key);
  const std::string path = "C:\\M\xFCller\\prl.htm";
  SetBrowserStartPage(path);
  EXPECT_EQ(Value(), std::make_pair(DWORD{REG_SZ}, path + '\0'));
}

TEST_F(RegistryTest, MissingKeyIsNotCreatedAndFails) {
  try {
    SetBrowserStartPage("C:\\x\\prl.htm");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Fehler beim Setzen der Daten für 'Start Page'");
  }
  EXPECT_FALSE(MainKeyExists());
  EXPECT_EQ(opened_, 0);
  EXPECT_EQ(closed_, 0);
}

TEST_F(RegistryTest, FailedWriteStillClosesTheKey) {
  CreateMainKey();
  win32::Registry().set = DeniedSet;
  EXPECT_THROW(SetBrowserStartPage("C:\\x\\prl.htm"), Error);
  EXPECT_EQ(opened_, 1);
  EXPECT_EQ(closed_, 1);
}

}  // namespace
}  // namespace pirolan
