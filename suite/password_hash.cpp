#include "suite/password_hash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <vector>

namespace suite {

namespace {

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Comparison whose time does not depend on where the inputs differ.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string PasswordHash::pbkdf2(std::string_view password, std::string_view salt, int iterations,
                                 int keyLength) {
    const QByteArray key = bytes(password);
    QByteArray derived;
    for (quint32 block = 1; derived.size() < keyLength; ++block) {
        QByteArray message = bytes(salt);
        message.append(static_cast<char>((block >> 24) & 0xff));
        message.append(static_cast<char>((block >> 16) & 0xff));
        message.append(static_cast<char>((block >> 8) & 0xff));
        message.append(static_cast<char>(block & 0xff));
        QByteArray u = QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
        QByteArray t = u;
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j) t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        derived.append(t);
    }
    derived.truncate(keyLength);
    return derived.toStdString();
}

std::string PasswordHash::make(std::string_view password, int iterations) {
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const std::string key = pbkdf2(password, salt.toStdString(), iterations, 32);
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + salt.toHex().toStdString() + "$" +
           bytes(key).toHex().toStdString();
}

bool PasswordHash::verify(std::string_view password, std::string_view stored) {
    const auto parts = split(stored, '$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
    int iterations = 0;
    for (char c : parts[1]) {
        if (c < '0' || c > '9' || iterations > 10'000'000) return false;
        iterations = iterations * 10 + (c - '0');
    }
    if (iterations < 1) return false;
    const QByteArray salt = QByteArray::fromHex(bytes(parts[2]));
    const QByteArray expected = QByteArray::fromHex(bytes(parts[3]));
    if (salt.isEmpty() || expected.isEmpty()) return false;
    const std::string key =
        pbkdf2(password, salt.toStdString(), iterations, static_cast<int>(expected.size()));
    return sameBytes(bytes(key), expected);
}

std::string PasswordHash::randomSecret(int length) {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    const auto size = static_cast<quint32>(sizeof(alphabet) - 1);
    std::string secret;
    secret.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        secret += alphabet[QRandomGenerator::system()->bounded(size)];
    }
    return secret;
}

}  // namespace suite
