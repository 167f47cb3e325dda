// What "Erstellen" tells about the browsers, composed from what each one
// made of the page.
#include "create_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace pirolan {
namespace {

using browser::Outcome;
using browser::Reason;

const std::string kUrl = "file:///home/u/Pirolan/prl.htm";
const std::string kSaved = "Ihre Startseite wurde gespeichert!";
const std::string kNoneSet = "Fehler beim Setzen der Daten für 'Start Page'";
const std::string kRunning =
    "Der Browser läuft gerade und würde die Startseite überschreiben (/h/.config/chromium). Bitte "
    "schließen Sie ihn und klicken Sie erneut auf \"Erstellen\".";
const std::string kBroken =
    "Datei \"/h/c/P1/Preferences\" enthält keine lesbaren Einstellungen und bleibt unverändert.";
const std::string kChromiumSteps =
    " So tragen Sie die Startseite selbst ein: Einstellungen → Beim Start → Bestimmte Seite oder "
    "Seiten öffnen → Neue Seite hinzufügen.";
const std::string kOnClipboard =
    std::string("Die Adresse der Seite, \"") + kUrl + "\", ist in der Zwischenablage.";

struct TextCase {
  const char* name;
  std::function<void(Outcome&)> found;
  std::string text;
  bool failed;
  bool address_on_clipboard = true;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class CreateTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(CreateTextTest, SaysWhatBecameOfEachBrowser) {
  Outcome outcome(kUrl);
  GetParam().found(outcome);
  const CreateMessage message = CreateText(outcome, GetParam().address_on_clipboard);
  EXPECT_EQ(message.text, GetParam().text);
  EXPECT_EQ(message.failed, GetParam().failed);
  EXPECT_EQ(NeedsAddress(outcome), message.text.find(kUrl) != std::string::npos);
}

void Broken(Outcome& o, const std::string& profile) {
  o.Failed("Chromium", {Reason::kMessage, std::string("Datei \"/h/c/") + profile +
                                              "/Preferences\" enthält keine lesbaren "
                                              "Einstellungen und bleibt unverändert"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateTextTest,
    testing::Values(
        TextCase{"AllSet",
                 [](Outcome& o) {
                   o.Set("Firefox");
                   o.Set("Chromium");
                   o.Set("Chromium");
                 },
                 kSaved, false},
        TextCase{"NothingFound", [](Outcome&) {}, kNoneSet, true},
        // The value alone: the message the program always gave.
        TextCase{"InternetExplorerAlone",
                 [](Outcome& o) {
                   o.Failed("Internet Explorer", {Reason::kValue, {}});
                 },
                 kNoneSet, true},
        TextCase{"InternetExplorerBesideFirefox",
                 [](Outcome& o) {
                   o.Set("Firefox");
                   o.Failed("Internet Explorer", {Reason::kValue, {}});
                 },
                 std::string(
                     "Ihre Startseite wurde gespeichert und in Firefox eingetragen, aber nicht in "
                     "jedem Browser:\nInternet Explorer: ") +
                     kNoneSet + ".",
                 true},
        TextCase{"RunningChromium",
                 [](Outcome& o) {
                   o.Set("Firefox");
                   o.Failed("Chromium", {Reason::kRunning, "/h/.config/chromium"});
                 },
                 std::string(
                     "Ihre Startseite wurde gespeichert und in Firefox eingetragen, aber nicht in "
                     "jedem Browser:\nChromium: ") +
                     kRunning + std::string("\n") + kOnClipboard,
                 true},
        TextCase{"RunningChromiumNoClipboard",
                 [](Outcome& o) {
                   o.Set("Firefox");
                   o.Failed("Chromium", {Reason::kRunning, "/h/.config/chromium"});
                 },
                 std::string(
                     "Ihre Startseite wurde gespeichert und in Firefox eingetragen, aber nicht in "
                     "jedem Browser:\nChromium: ") +
                     kRunning + std::string("\nDie Adresse der Seite lautet \"") + kUrl + "\".",
                 true, false},
        // One of two profiles: the browser is named once, with the count.
        TextCase{"OneOfTwoProfiles",
                 [](Outcome& o) {
                   o.Set("Chromium");
                   Broken(o, "P1");
                 },
                 std::string("Ihre Startseite wurde gespeichert und in Chromium (1 von 2 Profilen) "
                             "eingetragen, aber nicht in jedem Browser:\nChromium: ") +
                     kBroken + kChromiumSteps + std::string("\n") + kOnClipboard,
                 true},
        // Sixty failed profiles make one line, so the box fits on the screen.
        TextCase{"SixtyProfiles",
                 [](Outcome& o) {
                   o.Set("Firefox");
                   for (int i = 1; i <= 60; ++i)
                     Broken(o, std::string("P").append(std::to_string(i)));
                 },
                 std::string(
                     "Ihre Startseite wurde gespeichert und in Firefox eingetragen, aber nicht in "
                     "jedem Browser:\nChromium: ") +
                     kBroken + std::string(" Auch 59 weitere Profile blieben ohne sie.") +
                     kChromiumSteps + std::string("\n") + kOnClipboard,
                 true},
        TextCase{"NothingSetTwoFailed",
                 [](Outcome& o) {
                   Broken(o, "P1");
                   Broken(o, "P2");
                 },
                 kNoneSet + std::string("\nChromium: ") + kBroken +
                     std::string(" Auch ein weiteres Profil blieb ohne sie.") + kChromiumSteps +
                     std::string("\n") + kOnClipboard,
                 true},
        // Windows: Edge and Chrome take no start page from another program.
        TextCase{"EdgeAndChromeBesideInternetExplorer",
                 [](Outcome& o) {
                   o.Set("Internet Explorer");
                   o.ByHand("Microsoft Edge");
                   o.ByHand("Google Chrome");
                 },
                 kSaved +
                     std::string(
                         "\nMicrosoft Edge: Dieser Browser lässt andere Programme seine Startseite "
                         "nicht setzen. So tragen Sie die Startseite selbst ein: Einstellungen → "
                         "Start, Startseite und neue Registerkarten → Diese Seiten öffnen → Neue "
                         "Seite hinzufügen.\nGoogle Chrome: Dieser Browser lässt andere Programme "
                         "seine Startseite nicht setzen.") +
                     kChromiumSteps + std::string("\n") + kOnClipboard,
                 false},
        TextCase{"EdgeAlone", [](Outcome& o) { o.ByHand("Microsoft Edge"); },
                 kNoneSet +
                     std::string(
                         "\nMicrosoft Edge: Dieser Browser lässt andere Programme seine Startseite "
                         "nicht setzen. So tragen Sie die Startseite selbst ein: Einstellungen → "
                         "Start, Startseite und neue Registerkarten → Diese Seiten öffnen → Neue "
                         "Seite hinzufügen.\n") +
                     kOnClipboard,
                 true},
        TextCase{"FirefoxOpenedTheLastSession",
                 [](Outcome& o) {
                   o.Set("Firefox");
                   o.StartupPageChanged("Firefox", 3);
                 },
                 kSaved + "\nFirefox öffnet beim Start jetzt die Startseite statt der vorherigen "
                          "Fenster und Tabs.",
                 false},
        TextCase{
            "FirefoxOpenedABlankPage",
            [](Outcome& o) {
              o.Set("Firefox");
              o.StartupPageChanged("Firefox", 0);
            },
            kSaved + "\nFirefox öffnet beim Start jetzt die Startseite statt einer leeren Seite.",
            false}),
    [](const auto& p) { return std::string(p.param.name); });

// One rule for every reason: a full stop unless it ends a sentence already.
TEST(SentenceTest, EndsEveryReasonOnce) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"klicken Sie erneut auf \"Erstellen\"", "klicken Sie erneut auf \"Erstellen\"."},
      {"(x)", "(x)."},
      {"für 'Start Page'", "für 'Start Page'."},
      {"Keine Berechtigung", "Keine Berechtigung."},
      {"warum?", "warum?"},
      {"Achtung!", "Achtung!"},
      {"Ende.", "Ende."},
      {"Adressen…", "Adressen…"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Sentence(in), out) << in;
}

}  // namespace
}  // namespace pirolan
