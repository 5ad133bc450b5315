// The checksum and the traditional encryption of the zip format, shared by writer and reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace AWU {

// CRC-32 of the zip format (reflected polynomial 0xEDB88320); start with 0 and feed on.
uint32_t UpdateCrc32(uint32_t crc, const uint8_t* data, size_t length);

// The three keys of the traditional PKWARE encryption.
class TZipCryptKeys {
public:
    TZipCryptKeys() { Reset(); }
    void Reset();
    // Starts from the standard values and takes in every byte of the password.
    void Init(const char* password);
    uint8_t Encrypt(uint8_t plain) {
        uint8_t t = StreamByte();
        Update(plain);
        return plain ^ t;
    }
    uint8_t Decrypt(uint8_t cipher) {
        uint8_t plain = cipher ^ StreamByte();
        Update(plain);
        return plain;
    }
    void Encrypt(const uint8_t* in, uint8_t* out, size_t n) {
        for (size_t i = 0; i < n; ++i) out[i] = Encrypt(in[i]);
    }

private:
    uint8_t StreamByte() const {
        uint32_t t = (keys_[2] | 2u) & 0xFFFFu;
        return static_cast<uint8_t>((t * (t ^ 1u)) >> 8);
    }
    void Update(uint8_t c);
    uint32_t keys_[3];
};

}  // namespace AWU
