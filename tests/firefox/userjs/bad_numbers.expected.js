user_pref("pirolan.a", 123abc);
user_pref("pirolan.b", 2147483648);
user_pref("pirolan.c", 4);
user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm");
