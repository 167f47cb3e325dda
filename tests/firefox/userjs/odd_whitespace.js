user_pref("pirolan.a", 1);	user_pref
(
"browser.startup.homepage"
,
"x"
)
;
