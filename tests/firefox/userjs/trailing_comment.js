user_pref("browser.startup.homepage", "https://old/"); // my start page
user_pref("pirolan.a", 7);
