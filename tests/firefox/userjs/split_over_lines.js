user_pref("browser.startup.homepage",
  "https://old/");
user_pref("pirolan.a", 3);
