/*
 * Turns a system error code into its English message by looking it up in a fixed table. The
 * request is checked first, then the code is looked up, and only a text that fits whole is copied
 * out. Each refusal sets the last error and returns 0 with the buffer untouched; success leaves
 * the last error as it was.
 */
#include "platform/win/FormatMessage.h"

#include <cstring>
#include <string>

#include "platform/win/Kernel32.h"

namespace {

// The text points to a string literal, so it stays valid for the whole run and nobody frees it.
struct Text {
    DWORD code;
    const char16_t* text;
};

// The codes the system raises or reports; sorted by code.
constexpr Text kTexts[] = {
    {0, u"The operation completed successfully."},
    {1, u"Incorrect function."},
    {2, u"The system cannot find the file specified."},
    {3, u"The system cannot find the path specified."},
    {4, u"The system cannot open the file."},
    {5, u"Access is denied."},
    {6, u"The handle is invalid."},
    {8, u"Not enough memory resources are available to process this command."},
    {13, u"The data is invalid."},
    {14, u"Not enough memory resources are available to complete this operation."},
    {18, u"There are no more files."},
    {29, u"The system cannot write to the specified device."},
    {30, u"The system cannot read from the specified device."},
    {31, u"A device attached to the system is not functioning."},
    {32, u"The process cannot access the file because it is being used by another process."},
    {38, u"Reached the end of the file."},
    {50, u"The request is not supported."},
    {80, u"The file exists."},
    {87, u"The parameter is incorrect."},
    {109, u"The pipe has been ended."},
    {112, u"There is not enough space on the disk."},
    {121, u"The semaphore timeout period has expired."},
    {122, u"The data area passed to a system call is too small."},
    {123, u"The filename, directory name, or volume label syntax is incorrect."},
    {126, u"The specified module could not be found."},
    {131, u"An attempt was made to move the file pointer before the beginning of the file."},
    {145, u"The directory is not empty."},
    {161, u"The specified path is invalid."},
    {183, u"Cannot create a file when that file already exists."},
    {206, u"The filename or extension is too long."},
    {234, u"More data is available."},
    {259, u"No more data is available."},
    {267, u"The directory name is invalid."},
    {995, u"The I/O operation has been aborted because of either a thread exit or an application request."},
    {997, u"Overlapped I/O operation is in progress."},
    {998, u"Invalid access to memory location."},
    {1813, u"The specified resource type cannot be found in the image file."},
    {1814, u"The specified resource name cannot be found in the image file."},
};

// Scans from the start and stops at the first match, so a code entered twice would give its
// earlier text. Null means no entry, as for code 7.
const char16_t* Find(DWORD code) {
    for (const Text& t : kTexts)
        if (t.code == code) return t.text;
    return nullptr;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD /*languageId*/, LPWSTR buffer,
                     DWORD size, void* /*arguments*/) {
    // The source must be null because only the built-in table is consulted. Other flag bits, such
    // as FORMAT_MESSAGE_IGNORE_INSERTS, are accepted and change nothing.
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || source != nullptr || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char16_t* text = Find(messageId);
    if (text == nullptr) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    std::u16string full = std::u16string(text) + u"\r\n";
    // The extra 1 is the terminator. Code 5 has 17 characters, 19 with the line break, so size
    // must be at least 20 and the answer is 19.
    if (full.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, full.data(), full.size() * sizeof(char16_t));
    buffer[full.size()] = 0;
    return static_cast<DWORD>(full.size());
}
