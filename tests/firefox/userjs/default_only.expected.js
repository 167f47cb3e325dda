pref("browser.startup.homepage", "https://old/");
sticky_pref("pirolan.d", 3);
user_pref("pirolan.a", 1);
user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm");
