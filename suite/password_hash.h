#pragma once

#include <string>
#include <string_view>

namespace suite {

// Salted password hashes: PBKDF2 with HMAC-SHA-256, stored as
// "pbkdf2-sha256$<iterations>$<salt, hex>$<key, hex>".
class PasswordHash {
public:
    static constexpr int kIterations = 20000;

    // A new hash with a fresh random salt.
    static std::string make(std::string_view password, int iterations = kIterations);
    // True when `password` matches `stored`; false for a malformed stored value.
    static bool verify(std::string_view password, std::string_view stored);

    // PBKDF2-HMAC-SHA-256, one or more 32-byte blocks.
    static std::string pbkdf2(std::string_view password, std::string_view salt, int iterations,
                              int keyLength);

    // A random secret of `length` characters from letters and digits, for generated logins.
    static std::string randomSecret(int length);
};

}  // namespace suite
