user_pref("pirolan.a", 1);
user_pref("pirolan.b", "abc"
!;
user_pref("browser.startup.homepage", "file:///opt/Pirolan/prl.htm");
