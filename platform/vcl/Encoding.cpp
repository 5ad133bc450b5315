/*
 * Converts text to bytes and back through two private classes, one driven by a code page number
 * and one that splits UTF-16 units into bytes itself. The static accessors hand out one shared
 * object per encoding, while GetEncoding builds a new object for its caller. Neither conversion
 * direction touches the byte-order mark: a writer puts GetPreamble's bytes out first, and a reader
 * calls GetBufferEncoding and skips the length it reports before calling GetString.
 */
#include "platform/vcl/Encoding.h"

#include <cstring>

#include "platform/vcl/Exceptions.h"
#include "platform/win/CodePage.h"

namespace {

class CodePageEncoding : public TEncoding {
public:
    CodePageEncoding(UINT codePage, TBytes preamble = {}) : codePage_(codePage), preamble_(std::move(preamble)) {}
    TBytes GetBytes(const UnicodeString& text) const override {
        // UTF-8 has converters of its own that take no code page; other pages pass their number
        // along.
        std::string bytes = codePage_ == CP_UTF8 ? codepage::Utf16ToUtf8(text.view())
                                                 : codepage::FromUtf16(text.view(), codePage_);
        return TBytes(bytes.begin(), bytes.end());
    }
    UnicodeString GetString(const uint8_t* bytes, size_t count) const override {
        std::string_view view(reinterpret_cast<const char*>(bytes), count);
        return UnicodeString(codePage_ == CP_UTF8 ? codepage::Utf8ToUtf16(view) : codepage::ToUtf16(view, codePage_));
    }
    TBytes GetPreamble() const override { return preamble_; }
    // CP_ACP is a placeholder for the system's ANSI page, so callers get the real page number,
    // while the conversions keep using the placeholder.
    UINT CodePage() const override { return codePage_ == CP_ACP ? codepage::AnsiCodePage() : codePage_; }

private:
    UINT codePage_;
    TBytes preamble_;
};

class Utf16Encoding : public TEncoding {
public:
    explicit Utf16Encoding(bool bigEndian) : bigEndian_(bigEndian) {}
    TBytes GetBytes(const UnicodeString& text) const override {
        TBytes out;
        out.reserve(size_t(text.Length()) * 2);
        for (char16_t c : text.view()) {
            // For the euro sign, U+20AC, lo is 0xAC and hi is 0x20; surrogate halves pass through
            // as separate units.
            uint8_t lo = uint8_t(c & 0xFF), hi = uint8_t(c >> 8);
            if (bigEndian_) {
                out.push_back(hi);
                out.push_back(lo);
            } else {
                out.push_back(lo);
                out.push_back(hi);
            }
        }
        return out;
    }
    UnicodeString GetString(const uint8_t* bytes, size_t count) const override {
        std::u16string out;
        out.reserve(count / 2);
        // Testing i + 1 keeps the pair inside the buffer: 5 bytes give two units and the odd last
        // byte is dropped, and a count of 0 gives empty text.
        for (size_t i = 0; i + 1 < count; i += 2)
            out += bigEndian_ ? char16_t((bytes[i] << 8) | bytes[i + 1]) : char16_t((bytes[i + 1] << 8) | bytes[i]);
        return UnicodeString(std::move(out));
    }
    TBytes GetPreamble() const override { return bigEndian_ ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE}; }
    UINT CodePage() const override { return bigEndian_ ? 1201 : 1200; }

private:
    bool bigEndian_;
};

}  // namespace

TEncoding* TEncoding::Default() { return ANSI(); }

TEncoding* TEncoding::ANSI() {
    // Built on the first call, so other static initialisers can use it whatever their order.
    static CodePageEncoding encoding(CP_ACP);
    return &encoding;
}

TEncoding* TEncoding::ASCII() {
    static CodePageEncoding encoding(CP_US_ASCII);
    return &encoding;
}

TEncoding* TEncoding::UTF8() {
    static CodePageEncoding encoding(CP_UTF8, TBytes{0xEF, 0xBB, 0xBF});
    return &encoding;
}

TEncoding* TEncoding::Unicode() {
    static Utf16Encoding encoding(false);
    return &encoding;
}

TEncoding* TEncoding::BigEndianUnicode() {
    static Utf16Encoding encoding(true);
    return &encoding;
}

bool TEncoding::IsStandardEncoding(const TEncoding* encoding) {
    // Compares addresses, so an object from GetEncoding(CP_UTF8) is not standard although it
    // converts like UTF8().
    return encoding == ANSI() || encoding == ASCII() || encoding == UTF8() || encoding == Unicode() ||
           encoding == BigEndianUnicode();
}

TEncoding* TEncoding::GetBufferEncoding(const uint8_t* bytes, size_t count, size_t& preambleLength) {
    preambleLength = 0;
    // The count is tested before the bytes are read, so short or empty buffers fall through to
    // null.
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        preambleLength = 3;
        return UTF8();
    }
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        preambleLength = 2;
        return Unicode();
    }
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        preambleLength = 2;
        return BigEndianUnicode();
    }
    return nullptr;
}

TEncoding* TEncoding::GetEncoding(UINT codePage) {
    // 1200 and 1201 are the UTF-16 pages, handled before the support check because Utf16Encoding
    // does not use the code page converters.
    if (codePage == 1200) return new Utf16Encoding(false);
    if (codePage == 1201) return new Utf16Encoding(true);
    if (!codepage::IsSupported(codePage)) throw EEncodingError(u"No mapping for the Unicode character exists in the target multi-byte code page.");
    return new CodePageEncoding(codePage, codePage == CP_UTF8 ? TBytes{0xEF, 0xBB, 0xBF} : TBytes{});
}
