// The host's text catalogue: texts by section and key, read from a catalogue file (the private-
// profile format: one section per text group, "key=text" lines; "\n", "\t" and "\\" in a text
// stand for a line feed, a tab and a backslash). The project ships its catalogues as
// data/ids/IDS_<language>.ini. The host sets up the one process-wide instance; until it does,
// the holder's instance is null.
//
// A key that the catalogue lacks gives the marker text "[section::key]", so a missing text is
// visible but never a failure. Formatted texts are printf patterns filled with typed arguments
// (CheckedFormat.h): a text from the file that asks for more or other arguments than given is
// shown unformatted, with a note in the diagnostic output.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/vcl/CheckedFormat.h"
#include "platform/vcl/UnicodeString.h"

class ZRQ_IDS {
public:
    ZRQ_IDS() = default;
    // Reads a catalogue file (Windows path); false when it cannot be read (the catalogue is then
    // empty and answers markers).
    bool Load(const UnicodeString& fileName);

    void SetSect(const UnicodeString& section);
    UnicodeString GetSect() const;
    UnicodeString ValueS(const UnicodeString& key) const;
    UnicodeString ValueS(const UnicodeString& section, const UnicodeString& key) const;
    template <class... A>
    UnicodeString ValueEval(const UnicodeString& key, const A&... args) const {
        return ValueEval_VA(key, {BTL::FormatArg(args)...});
    }
    template <class... A>
    UnicodeString ValueEvalSect(const UnicodeString& section, const UnicodeString& key, const A&... args) const {
        return ValueEvalSect_VA(section, key, {BTL::FormatArg(args)...});
    }
    UnicodeString ValueEval_VA(const UnicodeString& key, const BTL::FormatArgs& args) const;
    UnicodeString ValueEvalSect_VA(const UnicodeString& section, const UnicodeString& key, const BTL::FormatArgs& args) const;
    bool Has(const UnicodeString& section, const UnicodeString& key) const;

    // Makes an instance from the file and installs it in _g_IDS (replacing one installed
    // before); Shutdown removes and frees it.
    static ZRQ_IDS* Startup(const UnicodeString& fileName);
    static void Shutdown();

private:
    // Section and key upper-cased, as the catalogue finds them without regard to case.
    std::map<std::u16string, std::map<std::u16string, std::u16string>> texts_;
    mutable std::mutex lock_;
    UnicodeString section_;
};

// The global holder: its third 32-bit word is the instance on the platform's 32-bit layout; here
// the instance pointer follows two reserved words.
struct ZRQ_IDS_Holder {
    uint32_t reserved[2];
    ZRQ_IDS* instance;
};

extern ZRQ_IDS_Holder _g_IDS;
// Written by the splash dialog: the screen row of its progress dialog.
extern int32_t _gBottomBuf;

// The marker text of a key the catalogue does not hold.
UnicodeString IDS_Marker(const UnicodeString& section, const UnicodeString& key);

// On the global instance; without one they answer the marker text.
void I18N_SetSect(const UnicodeString& section);
UnicodeString I18N_Value(const UnicodeString& key);
UnicodeString I18N_Value(const UnicodeString& section, const UnicodeString& key);
UnicodeString I18N_ValueEvalSect_VA(const UnicodeString& section, const UnicodeString& key, const BTL::FormatArgs& args);
template <class... A>
UnicodeString I18N_ValueEvalSect(const UnicodeString& section, const UnicodeString& key, const A&... args) {
    return I18N_ValueEvalSect_VA(section, key, {BTL::FormatArg(args)...});
}
