user_pref("pirolan.a", 123abc);
user_pref("pirolan.b", 2147483648);
user_pref("pirolan.c", 4);
