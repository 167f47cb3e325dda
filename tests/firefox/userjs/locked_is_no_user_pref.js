user_pref("browser.startup.homepage", "x", locked);
user_pref("pirolan.a", 1);
