#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "outcome.h"
#include "pirolan/browser.h"
#include "pirolan/error.h"
#include "pirolan/internet_explorer.h"
#include "pirolan/wide.h"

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
    win32::Registry() = {CountingOpen, CountingSet, CountingSetWide, CountingClose};
    opened_ = closed_ = ansi_sets_ = wide_sets_ = 0;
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
  // The value as UTF-16, as a program reading it with the W functions sees it.
  std::wstring WideValue() {
    wchar_t data[512] = {};
    DWORD size = sizeof data;
    if (::RegGetValueW(root_, pirolan::win32::Wide(kMain).c_str(), L"Start Page", RRF_RT_REG_SZ,
                       nullptr, data, &size) != ERROR_SUCCESS) {
      return L"(none)";
    }
    return data;
  }
  // Internet Explorer alone: what it made of path.
  browser::Outcome SetIe(const std::string& path) {
    browser::Outcome outcome;
    win32::SetInternetExplorer(path, outcome);
    return outcome;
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
  static LONG WINAPI CountingSet(HKEY key, LPCSTR name, DWORD reserved, DWORD type,
                                 const BYTE* data, DWORD size) {
    ++ansi_sets_;
    return saved_.set(key, name, reserved, type, data, size);
  }
  static LONG WINAPI CountingSetWide(HKEY key, LPCWSTR name, DWORD reserved, DWORD type,
                                     const BYTE* data, DWORD size) {
    ++wide_sets_;
    return saved_.set_wide(key, name, reserved, type, data, size);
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
  static inline int ansi_sets_ = 0;
  static inline int wide_sets_ = 0;
};

TEST_F(RegistryTest, WritesThePathAsStringWithItsNul) {
  CreateMainKey();
  const std::string path = "C:\\Programme\\Pirolan\\prl.htm";
  EXPECT_EQ(test::Summary(SetIe(path)), "Internet Explorer: 1 set");
  EXPECT_EQ(Value(), std::make_pair(DWORD{REG_SZ}, path + '\0'));
  // No Firefox here: the value alone counts.
  EXPECT_EQ(test::Summary(SetBrowserStartPage(path)), "Internet Explorer: 1 set");
  EXPECT_EQ(Value(), std::make_pair(DWORD{REG_SZ}, path + '\0'));
  EXPECT_EQ(opened_, 2);
  EXPECT_EQ(closed_, 2);
  EXPECT_EQ(ansi_sets_, 2);
  EXPECT_EQ(wide_sets_, 0);
}

// Paths are UTF-8 inside the program; a path the ANSI code page can hold is
// stored as its ANSI bytes, through RegSetValueExA, as it always was.
TEST_F(RegistryTest, ReplacesAnOlderValueWithTheAnsiBytes) {
  CreateMainKey();
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(root_, kMain, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const char old[] = "http://www.example.org/";
  ::RegSetValueExA(key, "Start Page", 0, REG_SZ, reinterpret_cast<const BYTE*>(old), sizeof old);
  ::RegCloseKey(key);
  EXPECT_EQ(test::Summary(SetIe("C:\\M\xC3\xBCller\\prl.htm")), "Internet Explorer: 1 set");
  EXPECT_EQ(Value(), std::make_pair(DWORD{REG_SZ}, std::string("C:\\M\xFCller\\prl.htm") + '\0'));
  EXPECT_EQ(ansi_sets_, 1);
  EXPECT_EQ(wide_sets_, 0);
}

// A folder name the ANSI code page cannot hold is stored exactly, as UTF-16,
// never as a look-alike ("wd" for "w\u03B4") that names another folder.
TEST_F(RegistryTest, PathWithoutAnAnsiFormIsStoredExactly) {
  CreateMainKey();
  EXPECT_EQ(test::Summary(SetIe("C:\\w\xCE\xB4\\prl.htm")), "Internet Explorer: 1 set");
  EXPECT_EQ(WideValue(), L"C:\\w\u03B4\\prl.htm");
  EXPECT_EQ(Value().first, DWORD{REG_SZ});
  EXPECT_EQ(ansi_sets_, 0);
  EXPECT_EQ(wide_sets_, 1);
  EXPECT_EQ(closed_, 1);
}

// No key, no Internet Explorer (and the window says it failed, as the
// program always did); the key is not made.
TEST_F(RegistryTest, MissingKeyIsNotCreatedAndIsNoBrowser) {
  EXPECT_EQ(test::Summary(SetIe("C:\\x\\prl.htm")), "");
  EXPECT_EQ(test::Summary(SetBrowserStartPage("C:\\x\\prl.htm")), "");
  EXPECT_FALSE(MainKeyExists());
  EXPECT_EQ(opened_, 0);
  EXPECT_EQ(closed_, 0);
}

TEST_F(RegistryTest, FailedWriteStillClosesTheKeyAndIsReported) {
  CreateMainKey();
  win32::Registry().set = DeniedSet;
  EXPECT_EQ(test::Summary(SetIe("C:\\x\\prl.htm")), "Internet Explorer: 0 set, value");
  EXPECT_EQ(test::Summary(SetBrowserStartPage("C:\\x\\prl.htm")),
            "Internet Explorer: 0 set, value");
  EXPECT_EQ(opened_, 2);
  EXPECT_EQ(closed_, 2);
}

}  // namespace
}  // namespace pirolan
