// A certificate authority made on the spot, and a server certificate for
// 127.0.0.1 signed by it, so TLS is tested against a chain nobody else trusts.
#pragma once

#include <string>

#include "TestHttpServer.h"

namespace networktest {

struct TestCertificates {
  std::string caFile;    // the authority's certificate, PEM
  TlsIdentity server;    // the server's certificate and key, PEM
  TlsIdentity stranger;  // a self-signed server identity the authority never signed
};

// Writes the files into `folder` (ending with '/'); throws when OpenSSL fails.
TestCertificates makeTestCertificates(const std::string& folder);

}  // namespace networktest
