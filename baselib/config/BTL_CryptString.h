// Scrambled texts for ini values: a keyed additive scramble with random padding, written as
// hexadecimal digits. It keeps a value from being read at a glance; it is no cipher, and nothing
// secret is to be stored with it.
#pragma once

#include <string>

#include "platform/vcl/UnicodeString.h"

namespace BTL {

class CSimpleCrypt {
public:
    CSimpleCrypt();
    // Adds (enciphering) or takes away (deciphering) the key bytes by the running counter.
    void Encipher(std::string& bytes) const;
    void Decipher(std::string& bytes) const;

private:
    std::string key_;
};

UnicodeString Encrypt(const UnicodeString& text);
UnicodeString Decrypt(const UnicodeString& text);

}  // namespace BTL
