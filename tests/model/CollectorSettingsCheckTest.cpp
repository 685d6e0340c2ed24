#include <gtest/gtest.h>

#include "base/PosixFileSystem.h"
#include "model/CollectorSettingsCheck.h"
#include "support/TempDirectory.h"

using namespace veyrune;

// Addresses a collector really has pass; the ones a hurried user types are
// refused with a sentence that says how to write them.
TEST(CollectorSettingsCheck, AddressesAreHostAndPortWithBracketedIPv6) {
    const std::string format =
        "Enter the collector as host:port, for example logs.example.org:6514.";
    const std::string port = "The collector's port must be a number from 1 to 65535.";
    struct Case {
        const char* address;
        std::string problem;
    } cases[] = {
        {"", ""},
        {"logs.example.org:6514", ""},
        {"10.0.0.5:2514", ""},
        {"[2001:db8::5]:6514", ""},
        {"[::ffff:10.0.0.5]:1", ""},
        {"collector:65535", ""},
        {"logs.example.org", format},
        {"logs.example.org:", format},
        {":6514", format},
        {"logs.example.org:0", port},
        {"logs.example.org:65536", port},
        {"logs.example.org:65a", port},
        {"logs.example.org:-1", port},
        {"2001:db8::5:6514", "Write an IPv6 address in brackets, for example [2001:db8::5]:6514."},
        {"[]:6514", "The collector's address in brackets is not an IPv6 address."},
        {"[logs]:6514", "The collector's address in brackets is not an IPv6 address."},
        {"https://logs:6514",
         "The collector's host name can hold only letters, digits, dots and hyphens."},
        {"logs example:6514",
         "The collector's host name can hold only letters, digits, dots and hyphens."},
        {"-logs:6514",
         "The collector's host name can hold only letters, digits, dots and hyphens."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collectorAddressProblem(c.address), c.problem) << c.address;
    }
}

// The files are looked at, not just named: a DER file, a key given as the
// certificate, a missing file or a folder are refused before anything is saved.
TEST(CollectorSettingsCheck, FilesMustExistAndHoldTheRightPEMAndTheClientPairGoesTogether) {
    test::TempDirectory folder;
    const auto certificate = folder / "cert.pem";
    const auto bundle = folder / "bundle.pem";
    const auto rsaKey = folder / "rsa.key";
    const auto pkcs8Key = folder / "pkcs8.key";
    const auto der = folder / "ca.der";
    test::writeFile(certificate, "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    test::writeFile(bundle, "# ACME roots\n\n-----BEGIN CERTIFICATE-----\nMIIB\n");
    test::writeFile(rsaKey, "-----BEGIN RSA PRIVATE KEY-----\nMIIE\n");
    test::writeFile(pkcs8Key, "-----BEGIN PRIVATE KEY-----\nMIIE\n");
    test::writeFile(der, std::string("\x30\x82\x01\x0a", 4));
    const std::string missing = (folder / "missing.pem").string();
    const std::string pair =
        "A client certificate needs its key file, and a key file its certificate.";
    struct Case {
        const char* name;
        CollectorSettingsForm form;
        std::vector<std::string> problems;
    } cases[] = {
        {"nothing but an address", {"logs:6514", "", "", ""}, {}},
        {"a bundle with comments and mutual TLS (RSA key)",
         {"logs:6514", bundle.string(), certificate.string(), rsaKey.string()},
         {}},
        {"a PKCS#8 key", {"logs:6514", "", certificate.string(), pkcs8Key.string()}, {}},
        {"a DER file as CA",
         {"logs:6514", der.string(), "", ""},
         {"The CA file holds no PEM certificate: " + der.string()}},
        {"the key given as certificate and the certificate as key",
         {"logs:6514", "", rsaKey.string(), certificate.string()},
         {"The client certificate holds no PEM certificate: " + rsaKey.string(),
          "The client key holds no private key in PEM form: " + certificate.string()}},
        {"a missing CA and a folder as key",
         {"logs:6514", missing, certificate.string(), folder.path().string()},
         {"The CA file cannot be read: " + missing,
          "The client key cannot be read: " + folder.path().string()}},
        {"a relative path",
         {"logs:6514", "ca.pem", "", ""},
         {"The CA file must be given as a full path, starting with /."}},
        {"a certificate without its key", {"logs:6514", "", certificate.string(), ""}, {pair}},
        {"a key without its certificate and a bad address",
         {"logs", "", "", rsaKey.string()},
         {"Enter the collector as host:port, for example logs.example.org:6514.", pair}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(collectorSettingsProblems(c.form, PosixFileSystem::shared()), c.problems)
            << c.name;
    }
}
