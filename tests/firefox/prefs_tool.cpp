// The pref file code on the command line, for checking it against a real
// Firefox (check_userjs.py, check_prefsjs.py):
//   prefs_tool rewrite URL < user.js   the file with URL as its home page
//   prefs_tool active < prefs          "name<TAB>value" for each pref the
//                                      file sets as the user's value, the
//                                      last statement winning; bytes that
//                                      are not printable ASCII as \xNN
//   prefs_tool set URL ROOT            sets URL in the profile the
//                                      installations under ROOT (the folder
//                                      of profiles.ini) start with, as the
//                                      program does; prints what came of it
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "outcome.h"
#include "pirolan/firefox.h"
#include "pirolan/firefox_prefs.h"

namespace {

std::string Printable(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && c != '\\') {
      out += c;
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", b);
      out += esc;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "set" && argc == 4) {
    pirolan::browser::Outcome outcome;
    pirolan::firefox::SetStartPage(argv[2], {argv[3]}, outcome);
    std::cout << pirolan::test::Summary(outcome) << '\n';
    return 0;
  }
  std::string in((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  if (mode == "rewrite" && argc == 3) {
    std::cout << pirolan::firefox::WithHomepage(in, argv[2]);
    return 0;
  }
  if (mode == "active" && argc == 2) {
    std::map<std::string, std::string> prefs;
    for (const auto& s : pirolan::firefox::ParsePrefs(in).statements) {
      if (s.user) prefs[s.name] = s.value;
    }
    for (const auto& [name, value] : prefs) {
      std::cout << Printable(name) << '\t' << Printable(value) << '\n';
    }
    return 0;
  }
  std::cerr << "usage: prefs_tool rewrite URL < user.js | prefs_tool active < prefs.js | "
               "prefs_tool set URL ROOT\n";
  return 2;
}
