/*
 * Keeps progress data in a named shared memory block, so that one process can write it and another
 * read it. The constructors go through InitSharedMemory, which maps the block and, on the writing
 * side, fills in the header of a new one. After that the getters read straight from the block and
 * the setters write to it, with texts cut to their fixed fields. The cancel query is not
 * overridden, so a worker using this sink is never told of a cancel.
 */
#include "baselib/forms/BTL_SharedProgressInfo.h"

#include <algorithm>
#include <cstring>

#include "baselib/system/Win_csharedmemory.h"
#include "platform/vcl/DateTime.h"
#include "platform/win/FileMapping.h"
#include "platform/win/Kernel32.h"

namespace BTL {

CSharedProgressInfoData::CSharedProgressInfoData() { Clear(); }

// Zeroing the raw bytes works because the record holds just numbers and character arrays. A member
// with a constructor or a virtual method would break this and the shared layout.
void CSharedProgressInfoData::Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

void CSharedProgressInfoData::WriteField(char16_t* field, size_t units, const UnicodeString& text) {
    // One unit is kept for the terminator: a caption field of 101 units takes the first 100
    // characters of a longer text. The fill below removes the rest of an older, longer text.
    size_t n = std::min<size_t>(static_cast<size_t>(text.Length()), units - 1);
    const char16_t* src = text.c_str();
    std::copy(src, src + n, field);
    std::fill(field + n, field + units - 1, u'\0');
}

UnicodeString CSharedProgressInfoData::ReadField(const char16_t* field, size_t units) {
    // The other process may be rewriting the field: never read past its end.
    size_t n = 0;
    while (n < units && field[n] != u'\0') ++n;
    return UnicodeString(field, static_cast<int>(n));
}

// The name is used as it stands, with no process id appended, unlike in the other two
// constructors.
CSharedProgressInfo::CSharedProgressInfo(const UnicodeString& name) { InitSharedMemory(false, name, 0); }

CSharedProgressInfo::CSharedProgressInfo(const UnicodeString& baseName, unsigned long processId) {
    InitSharedMemory(false, BlockName(baseName, processId), processId);
}

CSharedProgressInfo::CSharedProgressInfo(bool readOnly, const UnicodeString& baseName, unsigned long processId) {
    InitSharedMemory(readOnly, BlockName(baseName, processId), processId);
}

// Defined here because the header just forward-declares CSharedMemory, and the unique_ptr needs
// the complete type to delete it.
CSharedProgressInfo::~CSharedProgressInfo() = default;

UnicodeString CSharedProgressInfo::BlockName(const UnicodeString& baseName, unsigned long processId) {
    if (processId == 0) processId = GetCurrentProcessId();
    // Both sides must form the same name: base name Job and process id 1234 give Job1234. A
    // watcher therefore passes the worker's id, as 0 would give its own.
    return baseName + UnicodeString(std::to_string(processId).c_str());
}

void CSharedProgressInfo::InitSharedMemory(bool readOnly, const UnicodeString& name, unsigned long processId) {
    readOnly_ = readOnly;
    memory_ = std::make_unique<WIN::CSharedMemory>(name, static_cast<uint32_t>(sizeof(CSharedProgressInfoData)));
    if (readOnly) {
        if (memory_->Open(static_cast<uint32_t>(FILE_MAP_READ)))
            block_ = static_cast<CSharedProgressInfoData*>(memory_->mView);
        return;
    }
    memory_->CreateOrOpen();
    block_ = static_cast<CSharedProgressInfoData*>(memory_->mView);
    // A block that already existed keeps its contents, so joining it does not reset the progress
    // or the recorded process id. block_ points into the view held by memory_ and must not outlive
    // it.
    if (memory_->mExisted) return;
    block_->Clear();
    block_->processId = static_cast<uint32_t>(processId == 0 ? GetCurrentProcessId() : processId);
    block_->creationTime = Now().Val;
    block_->setCommandLine(GetCommandLineW());
}

void CSharedProgressInfo::setMax(int64_t max) {
    // On a read-only sink Writable answers null and the call does nothing, since writing to a view
    // mapped for reading would raise an access violation. The other setters follow the same
    // pattern.
    if (auto* b = Writable()) b->max = max;
}

void CSharedProgressInfo::setPosition(int64_t position) {
    if (auto* b = Writable()) b->position = position;
}

UnicodeString CSharedProgressInfo::getCaption() const { return block_ ? block_->getCaption() : UnicodeString(); }
void CSharedProgressInfo::setCaption(const UnicodeString& t) {
    if (auto* b = Writable()) b->setCaption(t);
}
UnicodeString CSharedProgressInfo::getText1() const { return block_ ? block_->getText1() : UnicodeString(); }
void CSharedProgressInfo::setText1(const UnicodeString& t) {
    if (auto* b = Writable()) b->setText1(t);
}
UnicodeString CSharedProgressInfo::getText2() const { return block_ ? block_->getText2() : UnicodeString(); }
void CSharedProgressInfo::setText2(const UnicodeString& t) {
    if (auto* b = Writable()) b->setText2(t);
}
UnicodeString CSharedProgressInfo::getTextLines() const { return block_ ? block_->getTextLines() : UnicodeString(); }
void CSharedProgressInfo::setTextLines(const UnicodeString& t) {
    if (auto* b = Writable()) b->setTextLines(t);
}
UnicodeString CSharedProgressInfo::getMessage() const { return block_ ? block_->getMessage() : UnicodeString(); }
void CSharedProgressInfo::setMessage(const UnicodeString& t) {
    if (auto* b = Writable()) b->setMessage(t);
}

}  // namespace BTL
