#include "baselib/values/BTL_StdStream.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <memory>

#include "platform/vcl/Exceptions.h"

namespace BTL {

// ---------------------------------------------------------------------------------------------
// AStdStreambuf

AStdStreambuf::pos_type AStdStreambuf::SetPosition(pos_type position) {
    stream_->Position(static_cast<int64_t>(position));
    return pos_type(stream_->Position());
}

AStdStreambuf::pos_type AStdStreambuf::seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) {
    if (offset == 0 && dir == std::ios_base::cur) return pos_type(GetPosition());
    int64_t target = offset;
    if (dir == std::ios_base::cur) target = GetPosition() + offset;
    if (dir == std::ios_base::end) target = stream_->Size() + offset;
    if (target < 0) return pos_type(off_type(-1));
    return SetPosition(pos_type(target));
}

AStdStreambuf::pos_type AStdStreambuf::seekpos(pos_type position, std::ios_base::openmode) {
    if (static_cast<int64_t>(position) < 0) return pos_type(off_type(-1));
    return SetPosition(position);
}

// ---------------------------------------------------------------------------------------------
// CStdOutStreambuf: no buffer, every byte goes to the platform stream at once.

CStdOutStreambuf::int_type CStdOutStreambuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char byte = traits_type::to_char_type(c);
    stream_->WriteBuffer(&byte, 1);
    return c;
}

std::streamsize CStdOutStreambuf::xsputn(const char* s, std::streamsize count) {
    if (count > 0) stream_->WriteBuffer(s, count);
    return count;
}

// ---------------------------------------------------------------------------------------------
// CStdInStreambuf

CStdInStreambuf::CStdInStreambuf(TStream* stream) : AStdStreambuf(stream) {
    std::memset(area_, 0, sizeof area_);
    setg(nullptr, nullptr, nullptr);
}

// A read error of the platform stream is not the end of the data: it passes to the standard
// stream, which reports it through its bad state.
CStdInStreambuf::int_type CStdInStreambuf::underflow() {
    if (gptr() && gptr() < egptr()) return traits_type::to_int_type(*gptr());
    char* buffer = area_ + kPutBack;
    int keep = 0;
    if (eback()) {
        keep = static_cast<int>(std::min<std::ptrdiff_t>(kPutBack, egptr() - eback()));
        std::memmove(buffer - keep, egptr() - keep, static_cast<size_t>(keep));
    }
    // Up to a buffer full; a read that delivers nothing is the end (asking the size first would
    // cost a system call per refill).
    int64_t n = stream_->Read(buffer, kBufferSize);
    if (n <= 0) {
        if (eback()) setg(buffer - keep, buffer, buffer);
        return traits_type::eof();
    }
    setg(buffer - keep, buffer, buffer + n);
    return traits_type::to_int_type(*gptr());
}

std::streamsize CStdInStreambuf::xsgetn(char* s, std::streamsize count) {
    std::streamsize done = 0;
    if (gptr() && gptr() < egptr()) {
        std::streamsize n = std::min<std::streamsize>(count, egptr() - gptr());
        std::memcpy(s, gptr(), static_cast<size_t>(n));
        gbump(static_cast<int>(n));
        done = n;
    }
    if (done < count) done += stream_->Read(s + done, count - done);
    return done;
}

int64_t CStdInStreambuf::GetPosition() const {
    int64_t position = stream_->Position();
    if (!eback() || position == 0) return position;
    return position - (egptr() - gptr());
}

CStdInStreambuf::pos_type CStdInStreambuf::SetPosition(pos_type target) {
    int64_t d = static_cast<int64_t>(target) - GetPosition();
    if (d == 0) return target;
    if (eback() && gptr() + d >= eback() && gptr() + d <= egptr()) {
        setg(eback(), gptr() + d, egptr());
        return target;
    }
    setg(nullptr, nullptr, nullptr);
    return AStdStreambuf::SetPosition(target);
}

// ---------------------------------------------------------------------------------------------
// Streams

CStdInStream::CStdInStream(TStream* stream, EStreamSync sync) : CStdInStreambuf(stream), std::istream(this) {
    int64_t p = stream->Position();
    if (p == 0) return;
    if (sync == ssKeep) {
        stream->Position(0);
        seekg(p);
    } else if (sync == ssRewind) {
        stream->Position(0);
    }
}

CStdOutStream::CStdOutStream(TStream* stream, EStreamSync sync) : CStdOutStreambuf(stream), std::ostream(this) {
    int64_t p = stream->Position();
    if (p == 0) return;
    if (sync == ssKeep) {
        stream->Position(0);
        seekp(p);
    } else if (sync == ssRewind) {
        stream->Position(0);
    }
}

namespace {

// Opened in a function of its own: a new-expression in the argument of a delegating
// constructor does not free its storage when the file stream's constructor throws (seen with
// this compiler), so the open happens here.
TFileStream* OpenFile(const UnicodeString& fileName, unsigned short mode) { return new TFileStream(fileName, mode); }

}  // namespace

CStdInFileStream::CStdInFileStream(TFileStream* file) : CStdInStream(file, ssKeep), file_(file) {}

CStdInFileStream::CStdInFileStream(const UnicodeString& fileName)
    : CStdInFileStream(OpenFile(fileName, fmOpenRead | fmShareDenyNone)) {}

CStdInFileStream::CStdInFileStream(const UnicodeString& fileName, unsigned short mode)
    : CStdInFileStream(OpenFile(fileName, mode)) {}

CStdInFileStream::CStdInFileStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode)
    : CStdInFileStream(CreateFileStream(fileName, openMode, shareMode)) {}

CStdInFileStream::~CStdInFileStream() { delete file_; }

CStdOutFileStream::CStdOutFileStream(TFileStream* file) : CStdOutStream(file, ssKeep), file_(file) {}

CStdOutFileStream::CStdOutFileStream(const UnicodeString& fileName)
    : CStdOutFileStream(OpenFile(fileName, fmOpenWrite | fmShareDenyNone)) {}

CStdOutFileStream::CStdOutFileStream(const UnicodeString& fileName, unsigned short mode)
    : CStdOutFileStream(OpenFile(fileName, mode)) {}

CStdOutFileStream::CStdOutFileStream(const UnicodeString& fileName, EFileOpenMode openMode, EFileShareMode shareMode)
    : CStdOutFileStream(CreateFileStream(fileName, openMode, shareMode)) {}

CStdOutFileStream::~CStdOutFileStream() { delete file_; }

namespace {

struct CLocaleProbe : std::locale::facet {
    static std::locale::id id;
};
std::locale::id CLocaleProbe::id;

}  // namespace

// A facet id gets its number when a locale first holds the facet; a locale whose facet cannot
// be found again means the machinery is broken, which is raised rather than answered.
unsigned Test_CStdLocale_id() {
    std::locale withProbe(std::locale::classic(), new CLocaleProbe);
    if (!std::has_facet<CLocaleProbe>(withProbe) || std::has_facet<CLocaleProbe>(std::locale::classic()))
        throw Exception(u"The standard locale does not keep its facets");
    return static_cast<unsigned>(std::ctype<char>::id._M_id());
}

}  // namespace BTL
