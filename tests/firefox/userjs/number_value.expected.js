user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm");
user_pref("pirolan.a", +2147483647);
user_pref("pirolan.b", -2147483648);
