// The create command with more than one browser: what the user is told when
// one of them cannot take the start page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "browser_sandbox.h"
#include "mainform.h"
#include "testutil.h"

namespace pirolan {
namespace {

namespace fs = std::filesystem;

class BoxHost : public FormHost {
 public:
  void ListReset() override {}
  void ListInserted(std::size_t /*row*/) override {}
  void ListRemoved(std::size_t /*row*/) override {}
  void StatusPanelChanged(std::size_t /*panel*/) override {}
  bool InputQuery(const std::string& /*caption*/, const std::string& /*prompt*/,
                  std::string& /*value*/, std::size_t /*max_length*/) override {
    ADD_FAILURE() << "unexpected input dialog";
    return false;
  }
  void MessageBox(const std::string& caption, const std::string& text, Icon icon) override {
    EXPECT_EQ(caption, "Pirolan 1.0");
    boxes.emplace_back(text, icon);
  }
  void CancelMouseCapture() override {}
  bool SetClipboardText(const std::string& text) override {
    clipboard.push_back(text);
    return true;
  }

  std::vector<std::pair<std::string, Icon>> boxes;
  std::vector<std::string> clipboard;
};

// Firefox is set, Chromium runs (on another machine sharing this home):
// after the page and Firefox are written, one error box names Chromium, why
// and what to do; the page's address is on the clipboard. No confirmation.
TEST(CreateWithBrowsersTest, ABrowserThatCannotBeSetGetsOneErrorBoxAfterTheRest) {
  test::BrowserSandbox browser;  // HOME with a Firefox profile
  const fs::path chromium = fs::path(std::getenv("HOME")) / ".config/chromium";
  fs::create_directories(chromium / "Default");
  test::WriteBytes((chromium / "First Run").string(), "");
  test::WriteBytes((chromium / "Default/Preferences").string(), "{}");
  fs::create_symlink("elsewhere.example-4711", chromium / "SingletonLock");

  test::TempDir dir;
  const std::string program_dir = dir.path().string() + "/";
  test::WriteBytes(program_dir + "webseiten.txt", "http://a/\r\n");
  BoxHost host_;
  TForm1 form(host_, [program_dir] { return program_dir; });
  form.Dispatch(&TForm1::FormCreate);
  form.Dispatch(&TForm1::BitBtn3Click);

  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].second, FormHost::Icon::Stop);
  EXPECT_EQ(host_.boxes[0].first,
            "Ihre Startseite wurde gespeichert und in Firefox eingetragen, aber nicht in jedem "
            "Browser:\nChromium: Der Browser läuft gerade und würde die Startseite überschreiben "
            "(" +
                chromium.string() +
                "). Bitte schließen Sie ihn und klicken Sie erneut auf \"Erstellen\".\nDie "
                "Adresse der Seite, \"file://" +
                program_dir + "prl.htm\", ist in der Zwischenablage.");
  EXPECT_EQ(host_.clipboard, std::vector<std::string>{"file://" + program_dir + "prl.htm"});
  EXPECT_NE(test::ReadBytes(program_dir + "prl.htm").find("http://a/"), std::string::npos);
  EXPECT_EQ(browser.StartPage(), program_dir + "prl.htm");
  EXPECT_EQ(test::ReadBytes((chromium / "Default/Preferences").string()), "{}");
}

}  // namespace
}  // namespace pirolan
