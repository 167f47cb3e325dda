user_pref("pirolan.s", "a;b\"c//d/*e*/#f'");
user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm");
