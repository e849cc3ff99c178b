#include "PlatformCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace hamfall::services {

namespace {

std::string Hex(const unsigned char* data, size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0f];
    }
    return out;
}

bool Fill(std::vector<unsigned char>& buffer) {
    return RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) == 1;
}

}  // namespace

std::string PlatformCrypto::RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (!Fill(buffer)) return {};
    return Hex(buffer.data(), buffer.size());
}

std::string PlatformCrypto::RandomUuid() {
    std::vector<unsigned char> b(16);
    if (!Fill(b)) return {};
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    const std::string h = Hex(b.data(), b.size());
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

std::string PlatformCrypto::RandomCode(size_t length, std::string_view alphabet) {
    // Bytes at or above the last whole multiple of the alphabet's size are drawn again.
    const unsigned limit = 256u - 256u % static_cast<unsigned>(alphabet.size());
    std::string out;
    std::vector<unsigned char> buffer(length * 2);
    while (out.size() < length) {
        if (!Fill(buffer)) return {};
        for (unsigned char c : buffer) {
            if (c >= limit) continue;
            out += alphabet[c % alphabet.size()];
            if (out.size() == length) break;
        }
    }
    return out;
}

std::string PlatformCrypto::Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return Hex(digest, size);
}

}  // namespace hamfall::services
