// A progress sink whose progress another process shows: the worker writes range, position and
// texts into a block of named shared memory (base name + the worker's process id), a watcher
// opens the same block read-only and polls it. The block is a fixed binary record both sides
// read the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "baselib/forms/BTL_ProgressInfo.h"

namespace WIN {
class CSharedMemory;
}

namespace BTL {

class CSharedProgressInfoData {
public:
    CSharedProgressInfoData();
    CSharedProgressInfoData(const CSharedProgressInfoData&) = default;
    CSharedProgressInfoData& operator=(const CSharedProgressInfoData&) = default;

    void Clear();

    UnicodeString getCaption() const { return Read(caption); }
    void setCaption(const UnicodeString& t) { Write(caption, t); }
    UnicodeString getText1() const { return Read(text1); }
    void setText1(const UnicodeString& t) { Write(text1, t); }
    UnicodeString getText2() const { return Read(text2); }
    void setText2(const UnicodeString& t) { Write(text2, t); }
    UnicodeString getTextLines() const { return Read(textLines); }
    void setTextLines(const UnicodeString& t) { Write(textLines, t); }
    UnicodeString getMessage() const { return Read(message); }
    void setMessage(const UnicodeString& t) { Write(message, t); }
    UnicodeString getCommandLine() const { return Read(commandLine); }
    void setCommandLine(const UnicodeString& t) { Write(commandLine, t); }

    uint32_t processId;
    uint32_t reserved1;
    double creationTime;
    int64_t max;
    int64_t position;
    char16_t caption[101];
    char16_t text1[101];
    char16_t text2[101];
    char16_t textLines[101];
    char16_t message[513];
    char16_t commandLine[1025];
    uint32_t reserved2;

private:
    // The last unit of a field is never written, so every field stays terminated.
    template <size_t N>
    static void Write(char16_t (&field)[N], const UnicodeString& text) {
        WriteField(field, N, text);
    }
    template <size_t N>
    static UnicodeString Read(const char16_t (&field)[N]) {
        return ReadField(field, N);
    }
    static void WriteField(char16_t* field, size_t units, const UnicodeString& text);
    static UnicodeString ReadField(const char16_t* field, size_t units);
};

class CSharedProgressInfo : public AProgressInfo {
public:
    explicit CSharedProgressInfo(const UnicodeString& name);
    // Process id 0 stands for the current process.
    CSharedProgressInfo(const UnicodeString& baseName, unsigned long processId);
    // The watcher's side opens an existing block read-only; none there is no error.
    CSharedProgressInfo(bool readOnly, const UnicodeString& baseName, unsigned long processId);
    ~CSharedProgressInfo() override;

    static UnicodeString BlockName(const UnicodeString& baseName, unsigned long processId);

    // Null when a read-only open found no block.
    const CSharedProgressInfoData* Data() const { return block_; }

    int64_t getMax() const override { return block_ ? block_->max : 0; }
    void setMax(int64_t max) override;
    int64_t getPosition() const override { return block_ ? block_->position : 0; }
    void setPosition(int64_t position) override;
    UnicodeString getCaption() const override;
    void setCaption(const UnicodeString& t) override;
    UnicodeString getText1() const override;
    void setText1(const UnicodeString& t) override;
    UnicodeString getText2() const override;
    void setText2(const UnicodeString& t) override;
    UnicodeString getTextLines() const override;
    void setTextLines(const UnicodeString& t) override;
    UnicodeString getMessage() const override;
    void setMessage(const UnicodeString& t) override;
    void IncPosition() override { setPosition(getPosition() + 1); }
    void SetProgressEndPosition() override { setPosition(getMax()); }

private:
    void InitSharedMemory(bool readOnly, const UnicodeString& name, unsigned long processId);
    // The block to write to: none on the watcher's side, whose view is mapped for reading.
    CSharedProgressInfoData* Writable() { return readOnly_ ? nullptr : block_; }

    std::unique_ptr<WIN::CSharedMemory> memory_;
    CSharedProgressInfoData* block_ = nullptr;
    bool readOnly_ = false;
};

static_assert(sizeof(CSharedProgressInfoData) == 3920);
static_assert(offsetof(CSharedProgressInfoData, creationTime) == 8);
static_assert(offsetof(CSharedProgressInfoData, max) == 16);
static_assert(offsetof(CSharedProgressInfoData, position) == 24);
static_assert(offsetof(CSharedProgressInfoData, caption) == 32);
static_assert(offsetof(CSharedProgressInfoData, text1) == 234);
static_assert(offsetof(CSharedProgressInfoData, text2) == 436);
static_assert(offsetof(CSharedProgressInfoData, textLines) == 638);
static_assert(offsetof(CSharedProgressInfoData, message) == 840);
static_assert(offsetof(CSharedProgressInfoData, commandLine) == 1866);
static_assert(offsetof(CSharedProgressInfoData, reserved2) == 3916);

}  // namespace BTL
