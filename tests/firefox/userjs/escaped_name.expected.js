user_pref("browser.startup.home\x70age", "file:///opt/Pirolan/prl.htm");
user_pref("pirolan.\u00FC\uD83D\uDE00", "\u00e4\n");
