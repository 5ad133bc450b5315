// The library's own ini text format on any platform stream: an optional headline, sections in
// square brackets, key=value lines, ";" comments, values in UTF-8 or the ANSI code page,
// optional double quotes around values, and callbacks that watch every section and key while
// the stream is read or written. Case-sensitive; sections and keys kept in sorted order; the
// whole stream is rewritten on every save.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "baselib/config/BTL_IniFile.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Classes_Streams.h"

namespace BTL {

// Selects how values are decoded when a CIniStream loads in its constructor; any mode but imAnsi
// takes the UTF-8 path.
enum EIniMode { imAnsi = 0, imUtf8 = 1 };

// The back-end that holds the data. Reading and changing keys works on the maps alone, and the
// stream is touched just by the headline, load and save methods, so changes stay in memory until a
// save. It does not own the stream: whoever sets one must keep it alive or set null before
// deleting it.
class CIniStreamImp : public AIniImp {
public:
    struct CSection {
        std::map<UnicodeString, UnicodeString> keys;
        // Repeats the map key, so that SetSection can tell from current_ whether the name is
        // already selected.
        UnicodeString name;
    };
    using CSections = std::map<UnicodeString, std::unique_ptr<CSection>>;

    using ReadHeadlineEvent = std::function<void(const AnsiString& headline)>;
    using LoadSectionEvent = std::function<void(const AnsiString& section, int position)>;
    using LoadKeyEvent = std::function<void(const AnsiString& key, const AnsiString& value, int position)>;
    using SaveSectionEvent = std::function<void(const AnsiString& section)>;
    using SaveKeyEvent = std::function<void(const AnsiString& key, const AnsiString& value, int index)>;

    // Leaves the stream null; loading and saving then do nothing until SetStream.
    CIniStreamImp(const UnicodeString& fileName, int64_t userId) : AIniImp(fileName, userId) {}
    explicit CIniStreamImp(TStream* stream) : stream_(stream) {}
    CIniStreamImp(TStream* stream, const UnicodeString& fileName, int64_t userId)
        : AIniImp(fileName, userId), stream_(stream) {}
    ~CIniStreamImp() override;

    // Swaps the pointer only: the previous stream is not deleted, nothing is loaded, and the
    // sections in memory stay.
    void SetStream(TStream* stream) { stream_ = stream; }
    TStream* GetStream() const { return stream_; }
    void ReadHeadline() { ReadHeadlineFromStream(stream_); }
    void SkipHeadline() { SkipHeadlineFromStream(stream_); }
    // Leaves the stream at the start of the line after the headline, or at 0 when there is none.
    // The event fires in both cases, with an empty text in the second.
    void ReadHeadlineFromStream(TStream* stream);
    void SkipHeadlineFromStream(TStream* stream);
    // Plain Load and Save treat values as UTF-8; the Ansi forms use the ANSI code page. Names,
    // keys and the headline are ANSI in both.
    void Load() override { LoadFromStream(stream_); }
    void LoadAnsi() override { LoadAnsiFromStream(stream_); }
    void LoadFromStream(TStream* stream) { DoLoad(stream, true); }
    void LoadAnsiFromStream(TStream* stream) { DoLoad(stream, false); }
    void Save() override { SaveToStream(stream_); }
    void SaveAnsi() { SaveAnsiToStream(stream_); }
    void SaveToStream(TStream* stream) { DoSave(stream, true); }
    void SaveAnsiToStream(TStream* stream) { DoSave(stream, false); }

    // Creates the section when it is unknown; an empty name selects none.
    void SetSection(const UnicodeString& name) override;
    bool FileExists() override;
    bool SectionExists(const UnicodeString& section) override;
    bool KeyExists(const UnicodeString& section, const UnicodeString& key) override;
    bool KeyExists2(const UnicodeString& key) override;
    void ReadSections(TStrings* list) override;
    void ReadKeys(const UnicodeString& section, TStrings* list) override;
    void ReadValues(const UnicodeString& section, TStrings* list) override;
    // Empties the section but keeps it known, so SectionExists still returns true.
    void EraseSection(const UnicodeString& section) override;
    void DeleteKey(const UnicodeString& key) override;
    UnicodeString ReadString(const UnicodeString& key, const UnicodeString& defaultValue) override;
    void WriteString(const UnicodeString& key, const UnicodeString& value) override;

    // The sections as text lines, with an empty line after each one written. The headline is not
    // included.
    void GetStrings(TStrings* list) const;
    // Replaces all sections and drops the selection; the headline is left alone and no load
    // callbacks run.
    void SetStrings(TStrings* list);
    // Counts keys, not sections. The overload with a name returns 0 for an unknown section.
    int GetItemCount() const;
    int GetItemCount(const UnicodeString& section) const;

    // Saved as the first line with a blank line after it; when empty, neither is written.
    UnicodeString headline;
    ReadHeadlineEvent OnReadHeadline;
    // The position is the byte index just behind the ']', counted from the start of the stream.
    LoadSectionEvent OnLoadSection;
    // Gets the value trimmed but with its quotes, so it can differ from what ReadString returns
    // later.
    LoadKeyEvent OnLoadKey;
    SaveSectionEvent OnSaveSection;
    // Called before the line is added to the output. The index starts at 0 for each save and does
    // not restart per section.
    SaveKeyEvent OnSaveKey;

private:
    void DoLoad(TStream* stream, bool utf8);
    void DoSave(TStream* stream, bool utf8);
    void ClearSections();
    CSection* Find(const UnicodeString& name) const;
    CSection* FindOrCreate(const UnicodeString& name);

    CSections sections_;
    // Points into sections_ without owning; null while no section is selected and after each load.
    CSection* current_ = nullptr;
    TStream* stream_ = nullptr;
};

// The front end over a CIniStreamImp. It adds no data of its own beyond a typed pointer, so
// settings made here and through GetStreamImp are the same.
class CIniStream : public AIni {
public:
    CIniStream();
    CIniStream(TStream* stream, bool load);
    CIniStream(TStream* stream, const UnicodeString& fileName, bool load);
    CIniStream(TStream* stream, EIniMode mode, bool load);

    void ReadHeadline() { streamImp_->ReadHeadline(); }
    void SaveAnsi() { streamImp_->SaveAnsi(); }
    void LoadFromStream(TStream* stream) { streamImp_->LoadFromStream(stream); }
    void SaveToStream(TStream* stream) { streamImp_->SaveToStream(stream); }
    int GetItemCount() const { return streamImp_->GetItemCount(); }
    int GetItemCount(const UnicodeString& section) const { return streamImp_->GetItemCount(section); }
    // Throws EInvalidOperation without a stream, where load and save would quietly do nothing.
    int64_t getStreamSize() const;
    UnicodeString getHeadline() const { return streamImp_->headline; }
    void setHeadline(const UnicodeString& h) { streamImp_->headline = h; }
    CIniStreamImp* GetStreamImp() const { return streamImp_; }

    // The back-end's callbacks, read or replaced.
    CIniStreamImp::ReadHeadlineEvent getOnReadHeadline() const { return streamImp_->OnReadHeadline; }
    // An empty function switches the callback off, as the back-end tests each one before calling
    // it.
    void setOnReadHeadline(CIniStreamImp::ReadHeadlineEvent e) { streamImp_->OnReadHeadline = std::move(e); }
    CIniStreamImp::LoadSectionEvent getOnLoadSection() const { return streamImp_->OnLoadSection; }
    void setOnLoadSection(CIniStreamImp::LoadSectionEvent e) { streamImp_->OnLoadSection = std::move(e); }
    CIniStreamImp::LoadKeyEvent getOnLoadKey() const { return streamImp_->OnLoadKey; }
    void setOnLoadKey(CIniStreamImp::LoadKeyEvent e) { streamImp_->OnLoadKey = std::move(e); }
    CIniStreamImp::SaveSectionEvent getOnSaveSection() const { return streamImp_->OnSaveSection; }
    void setOnSaveSection(CIniStreamImp::SaveSectionEvent e) { streamImp_->OnSaveSection = std::move(e); }
    CIniStreamImp::SaveKeyEvent getOnSaveKey() const { return streamImp_->OnSaveKey; }
    void setOnSaveKey(CIniStreamImp::SaveKeyEvent e) { streamImp_->OnSaveKey = std::move(e); }

protected:
    // The same object as imp_ under its own type. It has no initialiser, so each constructor must
    // set it.
    CIniStreamImp* streamImp_;
};

// Over a file, a stream it takes over, or a text; it owns its stream.
class CIniStreamEx : public CIniStream {
public:
    // Starts without a stream; setFile can supply one later.
    CIniStreamEx();
    // Creates the file anew (an existing one is emptied) and selects the section.
    CIniStreamEx(const UnicodeString& fileName, const UnicodeString& section);
    // Literals would otherwise take the (text, load flag) form through pointer-to-bool.
    CIniStreamEx(const char16_t* fileName, const char16_t* section)
        : CIniStreamEx(UnicodeString(fileName), UnicodeString(section)) {}
    CIniStreamEx(const UnicodeString& fileName, uint16_t openMode, bool load);
    // Takes the stream over and deletes it in the destructor, so the caller must not delete it or
    // pass one on the stack.
    CIniStreamEx(TStream* stream, bool load);
    CIniStreamEx(const UnicodeString& text, bool load);
    ~CIniStreamEx() override;
    // Drops the owned stream; an existing file is opened read-only (sharing allowed) and loaded.
    void setFile(const UnicodeString& name);

private:
    // Also known to the back-end, so it must be detached there before it is deleted.
    TStream* owned_ = nullptr;
};

// Works on a text in memory that it owns, and loads it in the constructor. After a save the new
// text is in the stream that GetStringStream returns; that pointer dies with this object.
class CIniStringStream : public CIniStream {
public:
    CIniStringStream();
    explicit CIniStringStream(const UnicodeString& text);
    explicit CIniStringStream(const AnsiString& text);
    ~CIniStringStream() override;
    TStringStream* GetStringStream() const { return string_; }

private:
    TStringStream* string_;
};

}  // namespace BTL
