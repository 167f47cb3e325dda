#include "pirolan/text.h"

#include <gtest/gtest.h>

#include <ostream>

#include "pirolan/error.h"

namespace pirolan {
namespace {

TEST(Cp1252Test, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

struct CharCase {
  std::string cp1252;
  std::string utf8;
};

// Names the case by its bytes in test listings.
void PrintTo(const CharCase& c, std::ostream* os) {
  for (const char b : c.cp1252) *os << std::hex << std::uppercase << (b & 0xFF);
}

class Cp1252CharTest : public testing::TestWithParam<CharCase> {};

TEST_P(Cp1252CharTest, MapsBothWays) {
  EXPECT_EQ(Cp1252ToUtf8(GetParam().cp1252), GetParam().utf8);
  EXPECT_EQ(Utf8ToCp1252(GetParam().utf8), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Chars, Cp1252CharTest,
                         testing::Values(CharCase{"abc", "abc"}, CharCase{"\xFC", "ü"},
                                         CharCase{"\xD6\xE4\xDF", "Öäß"}, CharCase{"\x80", "€"},
                                         CharCase{"\x9F", "Ÿ"}, CharCase{"\x81", "\u0081"},
                                         CharCase{"\xA0", "\u00A0"}, CharCase{"\x93\x94", "“”"}));

TEST(Cp1252Test, RefusesCharactersWithoutACp1252Form) {
  for (const std::string text : {"\u20AD", "a\u0141b", "\U0001F600", "\u0080"}) {
    try {
      Utf8ToCp1252(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("kann in der Liste nicht gespeichert werden"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(Cp1252Test, RefusesMalformedUtf8) {
  for (const std::string text : {"\xC3", "\xC3(", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xFF"}) {
    EXPECT_THROW(Utf8ToCp1252(text), Error) << "accepted a malformed sequence";
  }
}

TEST(Cp1252Test, NamesTheRefusedCharacter) {
  try {
    Utf8ToCp1252("x\u0141");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Das Zeichen \"\u0141\" (U+0141) kann in der Liste nicht gespeichert werden");
  }
}

}  // namespace
}  // namespace pirolan
