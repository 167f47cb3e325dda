user_pref("pirolan.a", 1);	user_pref
(
"browser.startup.homepage"
,
"file:///opt/Pirolan/prl.htm"
)
;
