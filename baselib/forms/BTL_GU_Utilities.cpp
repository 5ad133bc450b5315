#include "baselib/forms/BTL_GU_Utilities.h"

#include <cstring>

#include "baselib/forms/BTL_GU_MetafileHeader.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {

namespace {

// Reads count bytes at the stream's position and puts the position back, also when the read
// fails (the stream's read error then passes on).
struct KeepPosition {
    TStream* stream;
    int64_t at;
    explicit KeepPosition(TStream* s) : stream(s), at(s->Position()) {}
    ~KeepPosition() { stream->Position(at); }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;
};

template <size_t N>
void Peek(TStream* stream, uint8_t (&buffer)[N]) {
    KeepPosition keep(stream);
    stream->ReadBuffer(buffer, static_cast<int64_t>(N));
}

uint32_t Dword(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

EGraphicType GetGraphicType(const UnicodeString& fileName) {
    UnicodeString ext = AnsiLowerCase(ExtractFileExt(fileName));
    if (ext == u".bmp") return EGraphicType::Bmp;
    if (ext == u".jpg" || ext == u".jpeg") return EGraphicType::Jpg;
    if (ext == u".emf") return EGraphicType::Emf;
    if (ext == u".wmf") return EGraphicType::Wmf;
    if (ext == u".ico") return EGraphicType::Ico;
    if (ext == u".png") return EGraphicType::Png;
    if (ext == u".tif" || ext == u".tiff") return EGraphicType::Tif;
    return EGraphicType::None;
}

EGraphicType GetGraphicType(TStream* stream) {
    if (!stream) return EGraphicType::None;
    int64_t size = stream->Size();
    if (size <= 2) return EGraphicType::None;
    uint8_t two[2];
    Peek(stream, two);
    if (two[0] == 'B' && two[1] == 'M') return EGraphicType::Bmp;
    if (two[0] == 0xFF && two[1] == 0xD8) return EGraphicType::Jpg;
    if (size > 108) {
        uint8_t emf[108];
        Peek(stream, emf);
        if (Dword(emf) == 1 && Dword(emf + 40) == 0x464D4520u) return EGraphicType::Emf;
    }
    if (size > 22) {
        uint8_t wmf[kPlaceableMetafileHeaderSize];
        Peek(stream, wmf);
        if (IsValidMetafileHeader(wmf)) return EGraphicType::Wmf;
    }
    if (size > 6) {
        uint8_t ico[6];
        Peek(stream, ico);
        uint16_t type = static_cast<uint16_t>(ico[2] | (ico[3] << 8));
        if (type == 0 || type == 1) return EGraphicType::Ico;
    }
    if (size > 4) {
        uint8_t four[4];
        Peek(stream, four);
        if (four[0] == 0x89 && four[1] == 'P' && four[2] == 'N' && four[3] == 'G') return EGraphicType::Png;
        if ((four[0] == 'I' && four[1] == 'I' && four[2] == '*' && four[3] == 0) ||
            (four[0] == 'M' && four[1] == 'M' && four[2] == 0 && four[3] == '*'))
            return EGraphicType::Tif;
    }
    return EGraphicType::None;
}

UnicodeString GraphicExtension(EGraphicType kind) {
    switch (kind) {
        case EGraphicType::Bmp: return u"bmp";
        case EGraphicType::Jpg: return u"jpg";
        case EGraphicType::Emf: return u"emf";
        case EGraphicType::Wmf: return u"wmf";
        case EGraphicType::Ico: return u"ico";
        case EGraphicType::Png: return u"png";
        case EGraphicType::Tif: return u"tif";
        default: return UnicodeString();
    }
}

}  // namespace BTL
