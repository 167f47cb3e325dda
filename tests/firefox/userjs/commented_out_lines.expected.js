// user_pref("browser.startup.homepage", "https://old/");
# user_pref("browser.startup.homepage", "https://old/");
user_pref("pirolan.a", "x");
user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm");
