user_pref("pirolan.s", "a;b\"c//d/*e*/#f'");
user_pref("browser.startup.homepage", 'it\'s "x"');
