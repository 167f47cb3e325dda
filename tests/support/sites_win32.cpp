#include <windows.h>

#include <wincrypt.h>

#include <vector>

#include "sites.h"

namespace pirolan::test {
namespace {

// Puts the test CA into the current user's root store (a test prefix's),
// so that WinHTTP trusts the HTTPS site as it trusts any other.
bool TrustTestCa() {
  const std::string base64 = Site("CA_BASE64");
  DWORD size = 0;
  if (base64.empty() || !::CryptStringToBinaryA(base64.c_str(), 0, CRYPT_STRING_BASE64, nullptr,
                                                &size, nullptr, nullptr)) {
    return false;
  }
  std::vector<BYTE> der(size);
  ::CryptStringToBinaryA(base64.c_str(), 0, CRYPT_STRING_BASE64, der.data(), &size, nullptr,
                         nullptr);
  const HCERTSTORE root = ::CertOpenSystemStoreW(0, L"ROOT");
  if (root == nullptr) return false;
  const BOOL added = ::CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(), size,
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
  ::CertCloseStore(root, 0);
  return added != FALSE;
}

}  // namespace

bool SitesReady() {
  static const bool ready = !Site("HTTP").empty() && TrustTestCa();
  return ready;
}

std::string SitesCaFile() { return {}; }

}  // namespace pirolan::test
