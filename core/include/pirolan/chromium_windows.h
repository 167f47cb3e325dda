#pragma once

// The Chromium family on Windows (Edge, Chrome, Brave, Vivaldi, Opera). They
// honour a start page set by another program only on a managed machine, and
// their Preferences are sealed against changes by anyone but the browser. So
// they are found by their data folders and named, with the way the user sets
// the page in each; their files are never written.

#include <string>
#include <vector>

#include "pirolan/browser.h"
#include "pirolan/chromium.h"

namespace pirolan::chromium {

// The family's data folders for a user with these application data folders
// (%LOCALAPPDATA%, %APPDATA%).
std::vector<DataDirectory> WindowsDataDirectories(const std::string& local_app_data,
                                                  const std::string& roaming_app_data);

// Each browser whose data folder exists is one the user sets by hand.
void NameByHand(const std::vector<DataDirectory>& dirs, browser::Outcome& outcome);

}  // namespace pirolan::chromium
