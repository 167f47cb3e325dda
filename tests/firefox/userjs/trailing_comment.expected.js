user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm"); // my start page
user_pref("pirolan.a", 7);
