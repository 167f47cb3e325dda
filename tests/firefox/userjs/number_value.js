user_pref("browser.startup.homepage", - 5);
user_pref("pirolan.a", +2147483647);
user_pref("pirolan.b", -2147483648);
