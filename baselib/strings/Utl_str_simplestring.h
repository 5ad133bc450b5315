// UTL::CSimpleString: an 8-bit text on the heap, built from texts and numbers (wide texts and
// numbers become 8-bit text of the ANSI code page first). An empty string holds no memory.
#pragma once

#include <cstdint>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace UTL {

class CSimpleString {
public:
    CSimpleString() = default;
    ~CSimpleString();
    CSimpleString(const CSimpleString& s);
    CSimpleString(CSimpleString&& s) noexcept;
    CSimpleString(const char* s);
    CSimpleString(const char16_t* s);
    CSimpleString(const AnsiString& s);
    CSimpleString(const UnicodeString& s);
    // The text from character `offset` on; empty when offset is at or past the end.
    CSimpleString(const CSimpleString& s, int offset);
    CSimpleString(const char* s, int offset);
    CSimpleString(const char16_t* s, int offset);
    CSimpleString(short v);
    CSimpleString(int v);
    CSimpleString(unsigned short v);
    CSimpleString(unsigned int v);
    CSimpleString(long v);
    CSimpleString(unsigned long v);
    CSimpleString(long long v);
    CSimpleString(unsigned long long v);
    CSimpleString(float v);
    CSimpleString(double v);
    CSimpleString(long double v);

    CSimpleString& operator=(const CSimpleString& s);
    CSimpleString& operator=(CSimpleString&& s) noexcept;
    CSimpleString& operator=(const char* s);
    CSimpleString& operator=(const char16_t* s);
    void _assign(const CSimpleString& s, int offset);
    void _assign(const char* s, int offset);
    void _assign(const char16_t* s, int offset);
    void clear();

    CSimpleString& operator+=(const char* s);
    CSimpleString& operator+=(const char16_t* s);
    CSimpleString operator+(const char* s) const;
    CSimpleString operator+(const char16_t* s) const;

    // Never null: the empty string gives "".
    const char* c_str() const { return text_ ? text_ : ""; }
    // No range check; the empty string reads as "".
    char operator[](int i) const { return c_str()[i]; }
    char& operator[](int i) { return text_[i]; }
    int length() const;

    bool GetLong(long& v) const;
    bool GetDouble(double& v) const;
    long double ToDoubleDef(double def) const;
    int ToIntDef(int def) const;
    operator AnsiString() const { return AnsiString(c_str()); }
    operator UnicodeString() const { return UnicodeString(AnsiString(c_str())); }

    friend bool operator==(const CSimpleString& a, const CSimpleString& b);
    friend bool operator<(const CSimpleString& a, const CSimpleString& b);

private:
    void Set(const char* s, int offset);
    char* text_ = nullptr;
};

bool operator==(const CSimpleString& a, const char* b);
bool operator==(const CSimpleString& a, const char16_t* b);
bool operator==(const CSimpleString& a, const AnsiString& b);
bool operator==(const CSimpleString& a, const UnicodeString& b);
bool operator<(const CSimpleString& a, const char* b);
bool operator<(const CSimpleString& a, const char16_t* b);
bool operator<(const CSimpleString& a, const AnsiString& b);
bool operator<(const CSimpleString& a, const UnicodeString& b);

}  // namespace UTL
