user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm");
