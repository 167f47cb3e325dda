/*
 * Both read the environment; a set HTTP address means ready.
 */
#include "sites.h"

namespace pirolan::test {

bool SitesReady() { return !Site("HTTP").empty(); }

std::string SitesCaFile() { return Site("CA"); }

}  // namespace pirolan::test
