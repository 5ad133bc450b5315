// The platform's text encodings: bytes to UnicodeString and back, with the byte-order marks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

using TBytes = std::vector<uint8_t>;

class TEncoding {
public:
    virtual ~TEncoding() = default;
    virtual TBytes GetBytes(const UnicodeString& text) const = 0;
    virtual UnicodeString GetString(const uint8_t* bytes, size_t count) const = 0;
    UnicodeString GetString(const TBytes& bytes) const { return GetString(bytes.data(), bytes.size()); }
    virtual TBytes GetPreamble() const { return {}; }
    virtual UINT CodePage() const = 0;

    // The shared encodings; they live as long as the process and are never deleted by users.
    static TEncoding* Default();  // the ANSI code page
    static TEncoding* ANSI();
    static TEncoding* ASCII();
    static TEncoding* UTF8();
    static TEncoding* Unicode();  // UTF-16 little endian
    static TEncoding* BigEndianUnicode();
    static bool IsStandardEncoding(const TEncoding* encoding);
    // The encoding a byte-order mark at the start of the bytes names, and the mark's length;
    // null and 0 when there is none.
    static TEncoding* GetBufferEncoding(const uint8_t* bytes, size_t count, size_t& preambleLength);
    // An encoding of a code page (ANSI, UTF-8, 1252, 28591, 20127); the caller owns it.
    static TEncoding* GetEncoding(UINT codePage);
};
