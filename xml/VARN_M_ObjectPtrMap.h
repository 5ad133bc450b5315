// The data set's guid index: guid text to element object, not owning.
//
// A data set holds a hundred thousand element objects and nobody walks the index in order, so it
// is one table of slots with each key's hash kept (growth never hashes a key again), probed in
// line. A guid in the form the reader makes up (36 upper-case hexadecimal digits in groups of 8,
// 4, 4, 4 and 12 with hyphens) is kept as its 16 bytes: that form and the bytes tell each other
// apart one to one, so two keys are the same text exactly when they are kept the same. Any other
// text is kept in the index's own pool of texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

class CStr_DBBase;

class CObjectPtrMap {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Forgets every key and gives the table's memory back.
    void clear();
    // Room for n keys without growing.
    void reserve(size_t n);

    // As a map's: the object stored under the key, null stored first when there is none. The
    // reference holds until the next key is added.
    CStr_DBBase*& operator[](const UnicodeString& key);
    // The object stored under the key; std::out_of_range when there is none.
    CStr_DBBase* at(const UnicodeString& key) const;
    size_t count(const UnicodeString& key) const { return Find(key.view()) ? 1 : 0; }

    // The object stored under the key; null when there is none (or null is stored).
    CStr_DBBase* Find(std::u16string_view key) const;
    // The key as 8-bit text of ASCII characters (the caller makes sure), which is the same text
    // in UTF-16.
    CStr_DBBase* FindAscii(std::string_view key) const;
    // Stores the object under the key, replacing what was stored; true when the key is new.
    bool Assign(std::u16string_view key, CStr_DBBase* object);
    bool AssignAscii(std::string_view key, CStr_DBBase* object);

    // A key made once for the Assigns of one text to several maps; it refers to the text, which
    // must outlive it.
    struct Key {
        uint64_t hash;
        uint64_t a = 0, b = 0;
        const void* text = nullptr;  // the key's characters, for a text key
        size_t length = 0;
        bool narrow = false;  // the characters are 8-bit ASCII, not UTF-16
    };
    static Key KeyOf(std::u16string_view text);
    // The same for 8-bit text of ASCII characters (the caller makes sure).
    static Key KeyOfAscii(std::string_view text);
    // The key of the guid whose text in the made-up form shows these 16 bytes, without the text.
    static Key KeyOfGuidBytes(const unsigned char* bytes);
    bool Assign(const Key& key, CStr_DBBase* object);

private:
    struct Slot {
        uint64_t hash = 0;  // 0: free; bit 0 set: taken; bit 1 set: a key text in the pool
        CStr_DBBase* object = nullptr;
        uint64_t a = 0, b = 0;  // the guid's bytes; or the text's place and length in the pool
    };
    template <typename Char>
    static Key MakeKey(std::basic_string_view<Char> text);
    template <typename Char>
    bool Same(const Slot& slot, const Key& key) const;
    // The slot of the key, or the free slot where it belongs.
    template <typename Char>
    size_t Probe(const Key& key) const;
    template <typename Char>
    CStr_DBBase* FindKey(std::basic_string_view<Char> text) const;
    template <typename Char>
    CStr_DBBase*& Place(const Key& key, bool& fresh);
    void Grow(size_t slots);

    std::vector<Slot> slots_;  // a power of two of them, at most three quarters taken
    std::u16string pool_;
    size_t size_ = 0;
};

}  // namespace VARN_M
