user_pref("pirolan.a", 1);
user_pref("pirolan.b", "abc\