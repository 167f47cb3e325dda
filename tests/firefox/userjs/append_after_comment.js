user_pref("pirolan.a", 1);
// note
