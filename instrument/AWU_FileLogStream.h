// The traffic log: every byte between the add-in and the instrument, in a text file of the log
// folder, with a header of versions and a status block for every port that is opened. What is
// logged is kept in memory and written at each Flush (the driver flushes at the end of every
// reply), when much has gathered, and on close.
#pragma once

#include <string>
#include <vector>

#include "instrument/Win_com.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace AWU {

class CFileLogStream {
public:
    struct CHexCharsRange {
        unsigned char From;
        unsigned char To;
    };

    // Opens the traffic log file of the add-in with the file mode word (0xFF40: created afresh,
    // others may read and write it) and writes the header.
    explicit CFileLogStream(unsigned short mode);
    // The same on a named file.
    CFileLogStream(const UnicodeString& fileName, unsigned short mode);
    virtual ~CFileLogStream();
    CFileLogStream(const CFileLogStream&) = delete;
    CFileLogStream& operator=(const CFileLogStream&) = delete;

    virtual void WriteCharRun(char c, int count);
    virtual void WriteHeader();
    virtual void WriteSeparatorLine();
    virtual void WriteSessionHeader();

    void LogData(const char* bytes, int count, bool sent);
    void WritePortStatus(const AnsiString& time, const AnsiString& port, bool ctsOn, const WIN::CComValues& values,
                         bool ready, bool exists);
    void EndLine();
    void WriteText(const AnsiString& text);
    // Writes what has gathered; a failed write raises EWriteError.
    void Flush();

    const UnicodeString& FileName() const { return fileName_; }

private:
    void Open(unsigned short mode);
    void WriteRaw(const std::string& bytes);
    bool InHexRange(unsigned char c) const;

    int format_ = 0;
    char frameChar_ = '=';
    int frameCount_ = 64;
    char directionChar_ = '-';
    int directionCount_ = 34;
    std::vector<CHexCharsRange> hexRanges_;
    bool dataStarted_ = false;
    bool lastSent_ = false;
    AnsiString highlight_;
    UnicodeString fileName_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::string pending_;
};

// The traffic log's file: the log folder, the add-in's base name with its dot, and "log".
UnicodeString ComLogFileName();

}  // namespace AWU
