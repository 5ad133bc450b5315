/*
 * Recognises, loads, saves and draws pictures of several formats. A picture's kind is found from
 * its object, its file name or its leading bytes, and CreateGraphic turns the kind into an empty
 * object that then reads the data itself. Saving compares the object's kind with the file's and
 * converts when they differ. The rest fits a picture into a control and lays out an image list as
 * one bitmap. Raw pointers returned by the create and load functions belong to the caller.
 */
#include "baselib/forms/BTL_GU_Utilities.h"

#include <cstring>
#include <memory>

#include "baselib/forms/BTL_GU_ConvertGraphic.h"
#include "baselib/forms/BTL_GU_MetafileHeader.h"
#include "baselib/values/BTL_VARI_Utilities.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Resources.h"

namespace BTL {

namespace {

// Reads count bytes at the stream's position and puts the position back, also when the read
// fails (the stream's read error then passes on).
struct KeepPosition {
    TStream* stream;
    int64_t at;
    explicit KeepPosition(TStream* s) : stream(s), at(s->Position()) {}
    // Runs while an exception unwinds too, so a failed read does not move the stream.
    ~KeepPosition() { stream->Position(at); }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;
};

// The length comes from the array's type, so the read always matches the buffer.
template <size_t N>
void Peek(TStream* stream, uint8_t (&buffer)[N]) {
    KeepPosition keep(stream);
    stream->ReadBuffer(buffer, static_cast<int64_t>(N));
}

// Little-endian: bytes 20 45 4D 46 give 0x464D4520. Each byte is widened first, because shifting a
// promoted int by 24 could reach the sign bit.
uint32_t Dword(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// A null graphic fails every cast and gives None.
EGraphicType GetGraphicType(TGraphic* graphic) {
    if (dynamic_cast<TBitmap*>(graphic)) return EGraphicType::Bmp;
    if (dynamic_cast<TJPEGImage*>(graphic)) return EGraphicType::Jpg;
    if (auto* metafile = dynamic_cast<TMetafile*>(graphic))
        return metafile->GetEnhanced() ? EGraphicType::Emf : EGraphicType::Wmf;
    if (dynamic_cast<TIcon*>(graphic)) return EGraphicType::Ico;
    if (dynamic_cast<TPngImage*>(graphic)) return EGraphicType::Png;
    if (auto* wic = dynamic_cast<TWICImage*>(graphic)) {
        switch (wic->GetImageFormat()) {
            case wifBmp: return EGraphicType::Bmp;
            case wifPng: return EGraphicType::Png;
            case wifJpeg:
            case wifGif: return EGraphicType::Jpg;
            case wifTiff: return EGraphicType::Tif;
            default: return EGraphicType::None;
        }
    }
    return EGraphicType::None;
}

EGraphicType GetGraphicType(const UnicodeString& fileName) {
    // Only the name counts; the file is not opened. Lower-casing makes ".JPG" and ".jpg" equal.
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

// Tests the leading bytes from the stream's current position, which Peek restores each time, so
// every test sees the same start and the caller can load from there.
EGraphicType GetGraphicType(TStream* stream) {
    if (!stream) return EGraphicType::None;
    int64_t size = stream->Size();
    if (size <= 2) return EGraphicType::None;
    uint8_t two[2];
    Peek(stream, two);
    if (two[0] == 'B' && two[1] == 'M') return EGraphicType::Bmp;
    if (two[0] == 0xFF && two[1] == 0xD8) return EGraphicType::Jpg;
    // This has to precede the icon test: an enhanced metafile begins 01 00 00 00, and its zero
    // bytes at offset 2 would pass there as an icon.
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
        // PNG and TIFF files do not match here, although they are tested later: their bytes 2 and
        // 3 give 0x474E for PNG and 0x002A or 0x2A00 for TIFF.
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

// Returned without the dot; None gives an empty string.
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

TGraphic* CreateGraphic(EGraphicType kind) {
    switch (kind) {
        case EGraphicType::Bmp: return new TBitmap;
        case EGraphicType::Jpg: return new TJPEGImage;
        case EGraphicType::Emf: return new TMetafile;
        case EGraphicType::Wmf: {
            auto* metafile = new TMetafile;
            // Without this the object would count as Emf in GetGraphicType and no longer match the
            // kind it was made for.
            metafile->SetEnhanced(false);
            return metafile;
        }
        case EGraphicType::Ico: return new TIcon;
        case EGraphicType::Png: return new TPngImage;
        case EGraphicType::Tif: {
            // Made for the kind, so it counts as that kind and is written as TIFF.
            auto* image = new TWICImage;
            image->SetImageFormat(wifTiff);
            return image;
        }
        default: return nullptr;
    }
}

TGraphic* LoadGraphic(TStream* stream) {
    // The smart pointer frees the object if loading throws. An unknown kind or a null stream gives
    // null.
    std::unique_ptr<TGraphic> graphic(CreateGraphic(GetGraphicType(stream)));
    if (graphic) graphic->LoadFromStream(stream);
    return graphic.release();
}

TGraphic* LoadGraphic(const UnicodeString& fileName) {
    // The kind comes from the extension alone, so a file with an unknown one is not read and null
    // is returned.
    std::unique_ptr<TGraphic> graphic(CreateGraphic(GetGraphicType(fileName)));
    if (graphic) graphic->LoadFromFile(fileName);
    return graphic.release();
}

void LoadGraphic(TPicture* picture, const UnicodeString& fileName) {
    if (!picture) return;
    std::unique_ptr<TGraphic> graphic(LoadGraphic(fileName));
    // The loaded object is freed on return; the picture works with what Assign copied.
    picture->Assign(graphic.get());
}

void LoadBitmapW(TPicture* picture, const UnicodeString& fileName) {
    if (!picture) return;
    std::unique_ptr<TGraphic> graphic(LoadGraphic(fileName));
    auto bitmap = std::make_unique<TBitmap>();
    // With no graphic loaded nothing is converted, and the picture receives an empty bitmap.
    ConvertGraphic2Bitmap(graphic.get(), bitmap.get());
    picture->Assign(bitmap.get());
}

void LoadBitmapFromResource(TPicture* picture, HINSTANCE instance, const UnicodeString& name) {
    // The resource is looked up before the picture's bitmap is touched, so a missing one leaves
    // the picture as it was.
    if (!picture || !FindResourceW(static_cast<HMODULE>(instance), name.c_str(), RT_BITMAP)) return;
    picture->GetBitmap()->LoadFromResourceName(instance, name);
}

TGraphic* LoadGraphicFromBuffer(const DynamicArray<unsigned char>& bytes) {
    // The stream lives only for this call, so the graphic has to be read completely within
    // LoadGraphic.
    TBytesStream stream(TBytes(bytes.begin(), bytes.end()));
    return LoadGraphic(&stream);
}

TGraphic* LoadGraphicFromBuffer(const Variant& value) {
    DynamicArray<unsigned char> bytes = VarToBytes(value);
    // A value without bytes gives null and creates no stream.
    return bytes.empty() ? nullptr : LoadGraphicFromBuffer(bytes);
}

void SaveGraphic(TGraphic* graphic, const UnicodeString& fileName) {
    const EGraphicType kind = GetGraphicType(graphic);
    EGraphicType fileKind = GetGraphicType(fileName);
    UnicodeString name = fileName;
    // A name without a known extension gets the one of the object's kind: a JPEG saved as "photo"
    // becomes "photo.jpg", and "photo.xyz" becomes "photo.xyz.jpg".
    if (kind != EGraphicType::None && fileKind == EGraphicType::None) {
        name += u"." + GraphicExtension(kind);
        fileKind = kind;
    }
    if (fileKind == kind && kind != EGraphicType::None) {
        graphic->SaveToFile(name);
        return;
    }
    // Reached for an unrecognised object and also for a null one. From here on both kinds are
    // known, so CreateGraphic returns an object.
    if (kind == EGraphicType::None) throw Exception(I18N_Value(u"ids_BTL", u"kIDS_Image_InvalidGraphicType"));
    std::unique_ptr<TGraphic> converted(CreateGraphic(fileKind));
    ConvertGraphic2Graphic(graphic, converted.get());
    converted->SaveToFile(name);
}

void GetKeepAspectRatioWidthHeight(TPicture* picture, TControl* control, int& width, int& height) {
    width = height = 0;
    if (!picture || !control) return;
    const double w = picture->GetWidth(), h = picture->GetHeight();
    const double cw = control->GetClientWidth(), ch = control->GetClientHeight();
    double scale = 100;
    if (h != 0 && w != 0) {
        const double sx = cw / w, sy = ch / h;
        // The smaller ratio makes both sides fit. A 200x100 picture in a 100x100 control has
        // ratios 0.5 and 1, so it is scaled by 0.5 to 100x50.
        scale = sx < sy ? sx : sy;
    }
    width = static_cast<int>(w * scale);
    height = static_cast<int>(h * scale);
}

void KeepAspectRatioDraw(TPicture* picture, TControl* control, TCanvas* canvas, bool center) {
    if (!picture || !control || !canvas) return;
    int width = 0, height = 0;
    GetKeepAspectRatioWidthHeight(picture, control, width, height);
    TRect rect{0, 0, width, height};
    if (center) {
        // Half of the space left over goes before the picture. For 100x50 in a 100x100 control dx
        // is 0 and dy is 25, giving the rectangle 0, 25, 100, 75.
        const int dx = (control->GetClientWidth() - width) / 2, dy = (control->GetClientHeight() - height) / 2;
        rect = TRect{dx, dy, dx + width, dy + height};
    }
    canvas->StretchDraw(rect, picture->GetGraphic());
}

void BuildStripImage(TBitmap* strip, TImageList* images) {
    if (!strip || !images) return;
    const int n = images->Count();
    if (n == 0) {
        // No images: no grid to compute, and nothing to show.
        strip->SetSize(0, 0);
        return;
    }
    // The square root of n, rounded up; the rows that many columns need.
    int columns = 1;
    while (columns * columns < n) ++columns;
    // Division rounded up. Five images need 3 columns, as 2 * 2 is less than 5, and (5 + 2) / 3 =
    // 2 rows.
    const int rows = (n + columns - 1) / columns;
    const int w = images->GetWidth(), h = images->GetHeight();
    strip->SetWidth(columns * w);
    strip->SetHeight(rows * h);
    // Images are drawn transparently and the last row may have empty cells, so the whole strip
    // gets a background first.
    strip->Canvas()->FillRect(TRect{0, 0, strip->GetWidth(), strip->GetHeight()});
    // Filled row by row. With 3 columns of 16x16 images, index 4 lands in column 1 of row 1, at
    // 16, 16.
    for (int i = 0; i < n; ++i)
        images->Draw(strip->Canvas(), (i % columns) * w, (i / columns) * h, i, dsTransparent, itImage, true);
}

}  // namespace BTL
