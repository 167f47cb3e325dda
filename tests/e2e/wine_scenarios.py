"""End-to-end scenarios for the Windows program under Wine: a person starts
it, clicks and types; the files, the registry and the boxes must show the
result. Usage: python3 tests/e2e/wine_scenarios.py BUILD_DIR"""

import sys
import unittest

from wine_driver import Box, WineDriver

HEAD = b"<html><head><title>Pirolan 1.0</title></head><body>\r\n"


def page(*entries):
    frames = b"".join(b'<iframe height="768" width="980" src="' + e +
                      b'">Ihr Browser unterst\xfctzt leider keine iFrames.</iframe>\r\n<hr>\r\n'
                      for e in entries)
    return HEAD + frames


ERROR = Box("Pirolan 1.0", stop=True)
NOTICE = Box("Pirolan 1.0", stop=False)


class WineScenarios(unittest.TestCase):
    driver = None

    def setUp(self):
        self.d = self.driver

    def tearDown(self):
        self.d.stop()

    def test_first_start_without_list_reports_once_then_runs_empty(self):
        self.d.launch(list_file=None)
        self.assertEqual(self.d.close_boxes(), [ERROR])
        self.d.main_window()
        self.d.create()
        self.assertEqual(self.d.close_boxes(), [], "an empty list creates nothing")
        self.assertIsNone(self.d.page_file())
        self.assertIsNone(self.d.list_file(), "no list file before the first change")
        self.assertEqual(self.d.quit(), 0)
        self.assertIsNone(self.d.list_file(), "nothing saved at exit")

    def test_add_by_button_and_menu_delete_and_create(self):
        self.d.launch(list_file=b"")
        self.d.add("http://www.example.com/", via="button")
        self.d.add("http://größe.de/", via="menu")
        self.d.add("http://www.example.com/", via="button")  # duplicates stay
        self.assertEqual(self.d.list_file(), b"http://www.example.com/\r\nhttp://gr\xf6\xdfe.de/\r\n"
                         b"http://www.example.com/\r\n")
        self.d.select(0)
        self.d.delete(via="menu")
        self.assertEqual(self.d.list_file(), b"http://gr\xf6\xdfe.de/\r\nhttp://www.example.com/\r\n")
        self.d.create()
        self.assertEqual(self.d.close_boxes(), [NOTICE])
        self.assertEqual(self.d.page_file(), page(b"http://gr\xf6\xdfe.de/", b"http://www.example.com/"))
        self.assertEqual(self.d.start_page(), self.d.page_path())
        self.assertEqual(self.d.close_boxes(), [])

    def test_cancel_and_empty_input_change_nothing(self):
        self.d.launch(list_file=b"http://a/\r\n")
        self.d.add(None)
        self.d.add("")
        self.assertEqual(self.d.close_boxes(), [])
        self.assertEqual(self.d.list_file(), b"http://a/\r\n")

    def test_delete_with_nothing_selected_then_the_last_entry(self):
        self.d.launch(list_file=b"http://a/\r\n")
        self.d.delete()
        self.assertEqual(self.d.list_file(), b"http://a/\r\n")
        self.d.select(0)
        self.d.delete(via="button")
        self.assertEqual(self.d.list_file(), b"")
        self.assertEqual(self.d.close_boxes(), [])

    def test_create_without_the_browser_key_reports_it_and_still_writes_the_page(self):
        self.d.launch(list_file=b"http://a/\r\n", browser_key=False)
        self.d.create()
        self.assertEqual(self.d.close_boxes(), [ERROR])
        self.assertEqual(self.d.page_file(), page(b"http://a/"))
        self.assertFalse(self.d.browser_key_exists(), "the key is not created")

    def test_create_twice_gives_the_same_page_and_two_notices(self):
        self.d.launch(list_file=b"http://a/\r\nhttp://b/\r\n")
        for _ in range(2):
            self.d.create()
            self.assertEqual(self.d.close_boxes(), [NOTICE])
        self.assertEqual(self.d.page_file(), page(b"http://a/", b"http://b/"))
        self.assertEqual(self.d.start_page(), self.d.page_path())


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    with WineDriver(sys.argv[1]) as driver:
        WineScenarios.driver = driver
        result = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[2:]], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
