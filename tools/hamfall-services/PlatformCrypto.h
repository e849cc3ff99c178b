#pragma once

#include <string>
#include <string_view>

namespace hamfall::services {

/// The platform's random tokens and codes (from OpenSSL's CSPRNG) and the digest its state
/// file keeps in place of a direct token.
class PlatformCrypto {
public:
    /// `bytes` random bytes as lower-case hex; empty when the generator fails.
    static std::string RandomHex(size_t bytes);
    /// A random version 4 UUID, lower-case and hyphenated.
    static std::string RandomUuid();
    /// `length` characters from `alphabet`, each drawn without a modulo bias.
    static std::string RandomCode(size_t length, std::string_view alphabet);
    /// SHA-256 of `text` as lower-case hex.
    static std::string Sha256Hex(std::string_view text);

    /// The user code's alphabet: no 0/O, 1/I/L, 5/S, 8/B that a person could misread.
    static constexpr std::string_view codeAlphabet = "ACDEFGHJKMNPQRTUVWXY234679";
    static constexpr size_t codeLength = 6;
};

}  // namespace hamfall::services
