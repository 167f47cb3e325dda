#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <string>

#include "pirolan/error.h"

namespace pirolan {
namespace {

struct LocaleCase {
  const char* locale;
  const char* text;  // ENOSPC's text, in UTF-8
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

// Sets the whole process's locale for one test, as the program's toolkit does
// at start from LANG.
class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ProcessLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

class SystemErrorTextLocaleTest : public testing::TestWithParam<LocaleCase> {};

// The C library's text comes in the locale's character set; the boxes show
// UTF-8, so an 8-bit locale's umlauts must be converted, not passed on.
TEST_P(SystemErrorTextLocaleTest, IsUtf8WhateverTheLocalesCharacterSet) {
  const LocaleCase& c = GetParam();
  const ProcessLocale locale(c.locale);
  // The test script makes both German locales (tools/deps.sh).
  if (!locale.ok()) GTEST_SKIP() << c.locale << " is not installed here";
  EXPECT_EQ(SystemErrorText(ENOSPC), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SystemErrorTextLocaleTest,
    testing::Values(LocaleCase{"de_DE.ISO-8859-1",
                               "Auf dem Ger\xC3\xA4t ist kein Speicherplatz mehr verf\xC3\xBC"
                               "gbar"},
                    LocaleCase{"de_DE.UTF-8",
                               "Auf dem Ger\xC3\xA4t ist kein Speicherplatz mehr verf\xC3\xBC"
                               "gbar"},
                    LocaleCase{"C", "No space left on device"}),
    [](const auto& p) {
      std::string name;
      for (const char ch : std::string(p.param.locale))
        name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
      return name;
    });

}  // namespace
}  // namespace pirolan
