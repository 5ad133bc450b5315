/*
 * Makes random GUIDs from a per-thread generator, which needs no lock, and writes a GUID as text
 * digit by digit.
 */
#include "platform/win/Guid.h"

#include <random>

int32_t CoCreateGuid(GUID* guid) {
    // One generator per thread, seeded from the system's entropy source.
    thread_local std::mt19937_64 gen([] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }());
    uint64_t a = gen(), b = gen();
    guid->Data1 = static_cast<DWORD>(a >> 32);
    guid->Data2 = static_cast<WORD>(a >> 16);
    // The version digit 4 replaces bits 12 to 15 of a: low bits 0xABCD give 0x4BCD.
    guid->Data3 = static_cast<WORD>((a & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        guid->Data4[i] = static_cast<BYTE>(b >> (8 * i));
    // The top two bits become 10, the standard variant, so 0xFF turns into 0xBF.
    guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);
    return 0;
}

int StringFromGUID2(const GUID& g, LPWSTR buffer, int size) {
    // 39 is 32 digits, 4 hyphens, 2 braces and the terminator.
    if (!buffer || size < 39) return 0;
    static const char16_t hex[] = u"0123456789ABCDEF";
    int at = 0;
    auto put = [&](uint64_t v, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            buffer[at++] = hex[(v >> (4 * i)) & 0xF];
    };
    buffer[at++] = u'{';
    put(g.Data1, 8);
    buffer[at++] = u'-';
    put(g.Data2, 4);
    buffer[at++] = u'-';
    put(g.Data3, 4);
    buffer[at++] = u'-';
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    buffer[at++] = u'-';
    for (int i = 2; i < 8; ++i)
        put(g.Data4[i], 2);
    buffer[at++] = u'}';
    buffer[at++] = 0;
    return at;
}
