/*
 * Builds a small certificate authority and two server identities in memory and writes them as PEM
 * files. One identity is signed by the authority, the other by itself, so a client that trusts
 * only the authority must accept the first and reject the second. makeCertificate does the work
 * for all three, and the authority has to be made first because its name, key and key identifier
 * go into the server's certificate.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace networktest {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Extensions = std::vector<std::pair<int, const char*>>;

// Turns OpenSSL's return values into exceptions; the text names the step that failed.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key makeKey() {
  Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  check(key != nullptr, "key generation");
  return key;
}

// Signed by `issuer` with `issuerKey`; self-signed when the issuer is null.
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                            EVP_PKEY* issuerKey, const Extensions& extensions) {
  Certificate certificate(X509_new(), X509_free);
  X509* made = certificate.get();
  // X.509 counts versions from zero: 2 means version 3, the one that allows extensions.
  check(made != nullptr && X509_set_version(made, 2) == 1, "certificate");
  ASN1_INTEGER_set(X509_get_serialNumber(made), serial);
  // Valid from one hour ago until 24 * 3600 = 86400 seconds from now; the hour back tolerates
  // small clock differences.
  X509_gmtime_adj(X509_getm_notBefore(made), -3600);
  X509_gmtime_adj(X509_getm_notAfter(made), 24 * 3600);
  check(X509_set_pubkey(made, key) == 1, "public key");
  // This pointer belongs to the certificate: entries added through it change the subject in place,
  // and it must not be freed here.
  X509_NAME* name = X509_get_subject_name(made);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Halcy tests"),
                             -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                             -1, 0);
  // The name is copied, so the subject must be complete by now or a self-signed certificate would
  // get an issuer that differs from it.
  check(X509_set_issuer_name(made, issuer != nullptr ? X509_get_subject_name(issuer) : name) == 1, "issuer");

  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Extension values such as "hash" and "keyid:always" are worked out from the certificates given
  // here, so the public key must already be set and the issuer must have its own key identifier.
  X509V3_set_ctx(&context, issuer != nullptr ? issuer : made, made, nullptr, nullptr, 0);
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr && X509_add_ext(made, extension, -1) == 1, value);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
  }
  // Signing comes last because the signature covers all fields above; a later change would
  // invalidate it. Success returns the signature's size, hence > 0.
  check(X509_sign(made, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signature");
  return certificate;
}

void writeCertificate(const std::string& path, X509* certificate) {
  FILE* file = std::fopen(path.c_str(), "w");
  check(file != nullptr, "certificate file");
  bool ok = PEM_write_X509(file, certificate) == 1;
  // fclose runs even after a failed write, and its result counts because buffered data may only
  // reach the disk here.
  check(std::fclose(file) == 0 && ok, "certificate file");
}

void writeKey(const std::string& path, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "w");
  check(file != nullptr, "key file");
  // No cipher and no passphrase: the key is stored unencrypted, so the server can load it without
  // a prompt.
  bool ok = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  check(std::fclose(file) == 0 && ok, "key file");
}

// The alternative name is an IP entry because the test servers' URLs use the address, not a host
// name.
const Extensions kServerExtensions = {
    {NID_basic_constraints, "critical,CA:FALSE"},
    {NID_key_usage, "critical,digitalSignature"},
    {NID_ext_key_usage, "serverAuth"},
    {NID_subject_alt_name, "IP:127.0.0.1"},
    {NID_authority_key_identifier, "keyid:always"},
};

}  // namespace

TestCertificates makeTestCertificates(const std::string& folder) {
  TestCertificates files{folder + "ca.pem",
                         {folder + "server.pem", folder + "server-key.pem"},
                         {folder + "stranger.pem", folder + "stranger-key.pem"}};

  Key caKey = makeKey();
  // The authority's key is never written to disk; it signs the server certificate below and is
  // gone when this function returns.
  Certificate ca = makeCertificate(caKey.get(), "Halcy test authority", 1, nullptr, nullptr,
                                   {{NID_basic_constraints, "critical,CA:TRUE"},
                                    {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                    {NID_subject_key_identifier, "hash"}});
  writeCertificate(files.caFile, ca.get());

  Key serverKey = makeKey();
  Certificate server =
      makeCertificate(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get(), kServerExtensions);
  writeCertificate(files.server.certificateFile, server.get());
  writeKey(files.server.keyFile, serverKey.get());

  // Same name and address, but vouched for by nobody the client trusts.
  Key strangerKey = makeKey();
  Certificate stranger = makeCertificate(strangerKey.get(), "127.0.0.1", 3, nullptr, nullptr,
                                         {{NID_subject_alt_name, "IP:127.0.0.1"}});
  writeCertificate(files.stranger.certificateFile, stranger.get());
  writeKey(files.stranger.keyFile, strangerKey.get());
  return files;
}

}  // namespace networktest
