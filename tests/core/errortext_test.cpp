/*
 * Checks the error text helpers: trimming of trailing blanks, line breaks and periods, the German
 * message for any caught failure, the system text for an error code, and filling of message
 * placeholders in order.
 */
#include <gtest/gtest.h>

#include <new>

#include "pirolan/error.h"

namespace pirolan {
namespace {

TEST(ErrorTextTest, TrimsTrailingBlanksBreaksAndPeriods) {
  EXPECT_EQ(TrimErrorText("Zugriff verweigert.\r\n"), "Zugriff verweigert");
  EXPECT_EQ(TrimErrorText("No such file or directory"), "No such file or directory");
  // Blanks and periods mixed at the end are all stripped, back to the last letter.
  EXPECT_EQ(TrimErrorText("a. . \n"), "a");
  // A text of nothing but periods and breaks trims to empty.
  EXPECT_EQ(TrimErrorText("...\r\n"), "");
  // Only trailing periods go, so the one inside the word stays.
  EXPECT_EQ(TrimErrorText("v1.0 ok"), "v1.0 ok");
}

// What escapes a handler reaches the user in German, running out of memory too.
TEST(ErrorTextTest, MessageOfAFailureIsGermanForLackOfMemoryToo) {
  EXPECT_EQ(MessageOf(std::bad_alloc()), "Zu wenig Arbeitsspeicher");
  EXPECT_EQ(MessageOf(Error("Stream-Schreibfehler")), "Stream-Schreibfehler");
}

TEST(ErrorTextTest, SystemTextHasNoTrailingDecoration) {
  // Each of these codes must give a non-empty text that ends in none of the trimmed characters.
  for (unsigned long code : {2ul, 5ul, 13ul}) {
    const std::string text = SystemErrorText(code);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), ' ');
  }
}

TEST(ErrorTextTest, FormatFillsPlaceholdersInOrder) {
  EXPECT_EQ(Format(msg::kFileCreate, {"C:\\x\\w.txt", "Zugriff verweigert"}),
            "Datei \"C:\\x\\w.txt\" kann nicht erstellt werden. Zugriff verweigert");
  EXPECT_EQ(Format(msg::kSetValue, {msg::kStartPageValue}),
            "Fehler beim Setzen der Daten für 'Start Page'");
}

}  // namespace
}  // namespace pirolan
