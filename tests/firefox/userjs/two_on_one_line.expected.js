user_pref("browser.startup.homepage","file:///opt/Pirolan/prl.htm"); user_pref("privacy.donottrackheader.enabled", true);
