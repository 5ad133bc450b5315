// Pictures kept in a compressed file format: JPEG, PNG and the imaging-component picture that
// reads any of several formats. Each keeps the bytes it was loaded from and writes them back
// unchanged; its size comes from the format's header. Pixels are known where this platform
// decodes the format (PNG, a bitmap inside the imaging picture) or where the
// picture was made from a bitmap; otherwise drawing it is recorded only. Writing a picture made
// from a bitmap encodes it where this platform can (PNG, bitmap) and says plainly where it
// cannot (JPEG, TIFF, GIF).
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Graphic.h"

class TEncodedImage : public TGraphic {
    ZENTA_ABSTRACT_CLASS(TEncodedImage, TGraphic)
public:
    TEncodedImage();
    ~TEncodedImage() override;
    TEncodedImage(const TEncodedImage&) = delete;
    TEncodedImage& operator=(const TEncodedImage&) = delete;

    int GetWidth() const override;
    int GetHeight() const override;
    // EInvalidGraphic for bytes that are not of the format; the picture stays as it was.
    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;
    // A picture of the same class is copied; a graphic whose pixels are known (a bitmap)
    // becomes the picture, to be encoded when written.
    void Assign(TPersistent* source) override;
    const TBitmap* Pixels() const override { return bitmap_.get(); }
    // The bytes as loaded; empty for a picture made from pixels.
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

protected:
    struct Header {
        int width = 0;
        int height = 0;
        std::unique_ptr<TBitmap> pixels;  // null when not decoded here
    };
    // False for bytes not of this format.
    virtual bool Read(const std::vector<unsigned char>& bytes, Header& header) = 0;
    // The file of the pixels; raises EInvalidGraphic where this platform has no encoder.
    virtual std::vector<unsigned char> Encode(const TBitmap& pixels) const = 0;
    virtual UnicodeString FormatName() const = 0;
    [[noreturn]] void NoEncoder() const;

private:
    std::vector<unsigned char> bytes_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<TBitmap> bitmap_;
};

class TJPEGImage : public TEncodedImage {
    ZENTA_CLASS(TJPEGImage, TEncodedImage)
public:
    TJPEGImage() = default;

protected:
    bool Read(const std::vector<unsigned char>& bytes, Header& header) override;
    std::vector<unsigned char> Encode(const TBitmap& pixels) const override;
    UnicodeString FormatName() const override { return u"JPEG"; }
};

class TPngImage : public TEncodedImage {
    ZENTA_CLASS(TPngImage, TEncodedImage)
public:
    TPngImage() = default;

protected:
    bool Read(const std::vector<unsigned char>& bytes, Header& header) override;
    std::vector<unsigned char> Encode(const TBitmap& pixels) const override;
    UnicodeString FormatName() const override { return u"PNG"; }
};

enum TWICImageFormat { wifBmp, wifPng, wifJpeg, wifGif, wifTiff, wifWMPhoto, wifOther };

// The format is that of the bytes loaded; a picture made from pixels is written in the format
// chosen with SetImageFormat (none at first: wifOther).
class TWICImage : public TEncodedImage {
    ZENTA_CLASS(TWICImage, TEncodedImage)
public:
    TWICImage() = default;
    TWICImageFormat GetImageFormat() const { return format_; }
    void SetImageFormat(TWICImageFormat v) { format_ = v; }
    void Assign(TPersistent* source) override;

protected:
    bool Read(const std::vector<unsigned char>& bytes, Header& header) override;
    std::vector<unsigned char> Encode(const TBitmap& pixels) const override;
    UnicodeString FormatName() const override;

private:
    TWICImageFormat format_ = wifOther;
};
