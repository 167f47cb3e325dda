user_pref("browser.startup.homepage.extra", "kept");
user_pref("browser.startup.homepage_x", "kept");
user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm");
