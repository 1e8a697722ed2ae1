#include "suite/password_hash.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

std::string hex(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toStdString();
}

TEST(PasswordHash, Pbkdf2MatchesPublishedVectors) {
    EXPECT_EQ(hex(suite::PasswordHash::pbkdf2("passwd", "salt", 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645"
              "991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(hex(suite::PasswordHash::pbkdf2("Password", "NaCl", 1000, 32)),
              "c27dad0abae39af4ebb9965719d584e8b4eb2ee69e1fc9f8f4784d1ca68696e2");
}

TEST(PasswordHash, SaltedAndVerified) {
    const auto a = suite::PasswordHash::make("segredo", 100);
    const auto b = suite::PasswordHash::make("segredo", 100);
    EXPECT_NE(a, b);  // fresh salt each time
    EXPECT_EQ(a.find("segredo"), std::string::npos);
    EXPECT_TRUE(suite::PasswordHash::verify("segredo", a));
    EXPECT_TRUE(suite::PasswordHash::verify("segredo", b));
    EXPECT_FALSE(suite::PasswordHash::verify("Segredo", a));
    EXPECT_FALSE(suite::PasswordHash::verify("", a));
    for (const char* malformed : {"", "segredo", "pbkdf2-sha256$0$00$00", "md5$1$aa$bb",
                                  "pbkdf2-sha256$x$aa$bb", "pbkdf2-sha256$10$$bb"}) {
        EXPECT_FALSE(suite::PasswordHash::verify("segredo", malformed)) << malformed;
    }
}

TEST(PasswordHash, RandomSecretsDiffer) {
    const auto a = suite::PasswordHash::randomSecret(20);
    EXPECT_EQ(a.size(), 20u);
    EXPECT_NE(a, suite::PasswordHash::randomSecret(20));
}

}  // namespace
