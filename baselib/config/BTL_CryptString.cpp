/*
 * Turns a text into hex digits and back: Encrypt pads the ANSI bytes with four random ones,
 * enciphers them with the fixed key and writes hex, and Decrypt undoes these steps in reverse.
 * Both directions have to agree on key, stepping and padding places, or texts already stored can
 * no longer be read.
 */
#include "baselib/config/BTL_CryptString.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <random>

#include "baselib/config/ConfigText.h"
#include "platform/vcl/AnsiString.h"

namespace BTL {
namespace {

constexpr size_t kKeyLength = 254;

// The fixed key: 254 bytes, the same for both directions.
constexpr std::array<unsigned char, kKeyLength> MakeKey() {
    // The multiplication wraps at 32 bits, and each key byte is bits 16 to 23 of the state.
    std::array<unsigned char, kKeyLength> k{};
    uint32_t x = 0x5EED1234u;
    for (size_t i = 0; i < kKeyLength; ++i) {
        x = x * 1103515245u + 12345u;
        k[i] = static_cast<unsigned char>((x >> 16) & 0xFF);
    }
    return k;
}

constexpr std::array<unsigned char, kKeyLength> kKey = MakeKey();

// The lock guards the one generator that all callers share. Decrypt drops the pads by position, so
// their values need not be known.
char RandomPad() {
    static std::mutex lock;
    static std::mt19937 gen{std::random_device{}()};
    std::lock_guard<std::mutex> guard(lock);
    return AnsiString(UnicodeString(static_cast<char16_t>(std::uniform_int_distribution<int>(1, 254)(gen))))[1];
}

// The key position c moves on by the plain byte, so deciphering has to recover that byte before
// the step. With n = 6, c starts at 6 + 2 = 8; a first plain byte 65 moves it to 8 + 1 + 65 - 1 =
// 73.
template <bool Encipher>
void Run(std::string& bytes, const std::string& key) {
    uint32_t n = static_cast<uint32_t>(bytes.size());
    uint32_t c = n + (n % 4);
    for (uint32_t i = 1; i <= n; ++i) {
        unsigned char k = static_cast<unsigned char>(key[c % key.size()]);
        unsigned char& b = reinterpret_cast<unsigned char&>(bytes[i - 1]);
        // Signed on purpose of the stepping: bytes from 128 up move c backwards, and both
        // directions must do the same.
        int8_t plain;
        if constexpr (Encipher) {
            plain = static_cast<int8_t>(b);
            b = static_cast<unsigned char>(b + k);
        } else {
            b = static_cast<unsigned char>(b - k);
            plain = static_cast<int8_t>(b);
        }
        c = c + i + static_cast<uint32_t>(static_cast<int32_t>(plain)) - (i % 3);
    }
}

const CSimpleCrypt& EncryptKey() {
    static const CSimpleCrypt k;
    return k;
}

const CSimpleCrypt& DecryptKey() {
    static const CSimpleCrypt k;
    return k;
}

}  // namespace

CSimpleCrypt::CSimpleCrypt() : key_(kKey.begin(), kKey.end()) {}

void CSimpleCrypt::Encipher(std::string& bytes) const { Run<true>(bytes, key_); }
void CSimpleCrypt::Decipher(std::string& bytes) const { Run<false>(bytes, key_); }

UnicodeString Encrypt(const UnicodeString& text) {
    if (text.IsEmpty()) return UnicodeString();
    std::string bytes;
    bytes += RandomPad();
    bytes += RandomPad();
    bytes += AnsiString(text).str();
    // The length includes the two leading pads: "ABCD" gives a = 6, so the second pair goes in at
    // 3, after "A".
    size_t a = bytes.size();
    std::string pad;
    pad += RandomPad();
    pad += RandomPad();
    bytes.insert(a / 2, pad);
    EncryptKey().Encipher(bytes);
    return configtext::BytesToHex(bytes);
}

UnicodeString Decrypt(const UnicodeString& text) {
    if (text.IsEmpty()) return UnicodeString();
    std::string bytes = configtext::HexToBytes(text);
    DecryptKey().Decipher(bytes);
    // The padding: two bytes in the middle, then the first two. A text too short for them
    // loses what it has.
    size_t n = bytes.size();
    // Also keeps n - 2 below from wrapping around.
    if (n < 4) return UnicodeString();
    // The middle pair goes first, while the leading pads still count in its offset: for "ABCD" n
    // is 8 and (8 - 2) / 2 = 3.
    bytes.erase((n - 2) / 2, 2);
    bytes.erase(0, 2);
    return UnicodeString(AnsiString(bytes));
}

}  // namespace BTL
