user_pref("browser.startup.homepage","https://old/"); user_pref("privacy.donottrackheader.enabled", true);
