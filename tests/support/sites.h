#pragma once

// The local sites of tests/support/sites.py, as the tests that run under it
// find them in their environment.

#include <string>

#include "pirolan/framing.h"

namespace pirolan::test {

// True when the sites answer (the program runs under sites.py); on Windows
// their test CA is then trusted by the user's certificate store.
bool SitesReady();

// A site's address: "HTTP", "HTTPS", "UNTRUSTED", "CLOSED", "PROXY".
std::string Site(const std::string& which);

// The test CA's file for FetchLimits::ca_file; empty on Windows, where the
// CA is in the user's store.
std::string SitesCaFile();

// The framing table's cases as the sites serve them at /case/N: their number
// and the fields of one, values stripped as HTTP strips them.
int SitesCaseCount();
HeaderFields SitesCaseFields(int n);

}  // namespace pirolan::test
