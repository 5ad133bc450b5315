/*
 * Holds pictures in encoded form, together with their size and, where they can be decoded, their
 * pixels. LoadFromStream hands the bytes to the subclass's Read, which fills a Header, and keeps
 * the original bytes. SaveToStream writes those bytes back unchanged; only when pixels were
 * assigned from another graphic are there no bytes, and the subclass's Encode is asked. PNG and
 * BMP content is decoded to a bitmap, while for JPEG, GIF and TIFF just the size is read.
 * TWICImage chooses among these by the first bytes of the data.
 */
#include "platform/vcl/EncodedImages.h"

#include <cstring>

#include "platform/vcl/PictureLimits.h"
#include "platform/vcl/PngCodec.h"

namespace {

// The size of a JPEG file from its first frame header (any SOF marker but the ones that share
// its numbers: DHT, JPG and DAC).
bool JpegSize(const std::vector<unsigned char>& b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    for (size_t at = 2; at + 4 <= b.size();) {
        if (b[at] != 0xFF) return false;
        const unsigned marker = b[at + 1];
        // A marker may be preceded by extra FF fill bytes, so one is skipped and the next byte is
        // looked at again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The length counts its own two bytes, so less than 2 is invalid, and the next marker lies
        // 2 + length further on.
        const size_t length = static_cast<size_t>(b[at + 2] << 8 | b[at + 3]);
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length, precision, height and width take 9 bytes. FF C0 00 11 08 01 E0 02 80
            // gives height 480 and width 640.
            if (at + 9 > b.size()) return false;
            height = b[at + 5] << 8 | b[at + 6];
            width = b[at + 7] << 8 | b[at + 8];
            return vcl::PictureSizeAllowed(width, height);
        }
        at += 2 + length;
    }
    return false;
}

// The size of a TIFF file from its first image directory (ImageWidth 256, ImageLength 257).
bool TiffSize(const std::vector<unsigned char>& b, int& width, int& height) {
    if (b.size() < 8) return false;
    const bool little = b[0] == 'I';
    auto u16 = [&](size_t at) { return little ? b[at] | b[at + 1] << 8 : b[at] << 8 | b[at + 1]; };
    auto u32 = [&](size_t at) {
        return little ? static_cast<uint32_t>(u16(at) | u16(at + 2) << 16) : static_cast<uint32_t>(u16(at) << 16 | u16(at + 2));
    };
    const uint32_t ifd = u32(4);
    // The first test keeps the unsigned subtraction in the second from wrapping round; two bytes
    // are needed for the entry count.
    if (ifd > b.size() || b.size() - ifd < 2) return false;
    const size_t entries = static_cast<size_t>(u16(ifd));
    width = height = 0;
    // The entry count comes from the file, so the loop also stops at the last 12-byte entry that
    // fits in the data.
    for (size_t i = 0; i < entries && ifd + 2 + (i + 1) * 12 <= b.size(); ++i) {
        const size_t e = ifd + 2 + i * 12;
        const int tag = u16(e), type = u16(e + 2);
        // Type 3 is a 16-bit value in the first two bytes of the field. In big-endian order 640 is
        // stored as 02 80 00 00, which read as 32 bits would be 41943040.
        const int value = type == 3 ? u16(e + 8) : static_cast<int>(u32(e + 8) & 0x7FFFFFFF);
        if (tag == 256) width = value;
        if (tag == 257) height = value;
    }
    return width > 0 && height > 0 && vcl::PictureSizeAllowed(width, height);
}

// Returns null for an image without pixels, and the owner then falls back to the stored size.
std::unique_ptr<TBitmap> BitmapOf(const png::Image& image) {
    if (image.pixels.empty()) return nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixels(image.width, image.height, std::vector<TColor>(image.pixels.begin(), image.pixels.end()));
    return bitmap;
}

bool ReadPng(const std::vector<unsigned char>& bytes, int& width, int& height, std::unique_ptr<TBitmap>& pixels) {
    png::Image image;
    if (!png::Decode(bytes.data(), bytes.size(), image)) return false;
    width = image.width;
    height = image.height;
    pixels = BitmapOf(image);
    return true;
}

std::vector<unsigned char> EncodePng(const TBitmap& pixels) {
    png::Image image;
    image.width = pixels.GetWidth();
    image.height = pixels.GetHeight();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.pixels.push_back(pixels.Pixel(x, y));
    std::vector<unsigned char> out = png::Encode(image);
    if (out.empty()) throw EInvalidGraphic(u"The PNG image could not be compressed");
    return out;
}

}  // namespace

TEncodedImage::TEncodedImage() = default;
TEncodedImage::~TEncodedImage() = default;

int TEncodedImage::GetWidth() const { return bitmap_ ? bitmap_->GetWidth() : width_; }
int TEncodedImage::GetHeight() const { return bitmap_ ? bitmap_->GetHeight() : height_; }

// Throws on every path, which is why the Encode methods that end with it return nothing.
void TEncodedImage::NoEncoder() const {
    throw EInvalidGraphic(u"The picture cannot be written: this platform has no " + FormatName() + u" encoder");
}

// Reads from the stream's current position to its end, so the picture must be the last thing in
// the stream.
void TEncodedImage::LoadFromStream(TStream* stream) {
    std::vector<unsigned char> bytes(static_cast<size_t>(stream->Size() - stream->Position()));
    stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    Header header;
    if (!Read(bytes, header)) throw EInvalidGraphic(FormatName() + u" image is not valid");
    // Members change only after Read has accepted the data, so a failed load leaves the earlier
    // picture in place.
    bytes_.swap(bytes);
    width_ = header.width;
    height_ = header.height;
    bitmap_ = std::move(header.pixels);
    Changed();
}

void TEncodedImage::SaveToStream(TStream* stream) {
    if (GetEmpty()) throw EInvalidGraphic(u"An empty " + FormatName() + u" image cannot be written");
    // Pixels about to be encoded must be complete; if drawing was recorded but not painted, the
    // first such item is named in the error. Original bytes are not affected.
    if (bytes_.empty() && !bitmap_->Unpainted().empty())
        throw EInvalidGraphic(u"The picture cannot be written: this platform recorded but did not paint " +
                              bitmap_->Unpainted().front());
    // Writing the original bytes back lets a loaded JPEG, GIF or TIFF be saved although there is
    // no encoder for it.
    std::vector<unsigned char> out = bytes_.empty() ? Encode(*bitmap_) : bytes_;
    stream->WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

void TEncodedImage::Assign(TPersistent* source) {
    if (source == this) return;
    // The classes must be identical, which makes the cast valid and the bytes fit this format. The
    // bitmap is copied, so the two images share nothing.
    if (source && source->ClassType() == ClassType()) {
        auto* other = static_cast<TEncodedImage*>(source);
        bytes_ = other->bytes_;
        width_ = other->width_;
        height_ = other->height_;
        bitmap_.reset();
        if (other->bitmap_) {
            bitmap_ = std::make_unique<TBitmap>();
            bitmap_->Assign(other->bitmap_.get());
        }
        Changed();
        return;
    }
    auto* graphic = dynamic_cast<TGraphic*>(source);
    if (graphic && graphic->Pixels()) {
        // The copy is finished before any member changes. Clearing bytes_ then makes SaveToStream
        // encode the new pixels instead of writing the old file.
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(const_cast<TBitmap*>(graphic->Pixels()));
        bytes_.clear();
        width_ = bitmap->GetWidth();
        height_ = bitmap->GetHeight();
        bitmap_ = std::move(bitmap);
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

bool TJPEGImage::Read(const std::vector<unsigned char>& bytes, Header& header) {
    return JpegSize(bytes, header.width, header.height);
}

std::vector<unsigned char> TJPEGImage::Encode(const TBitmap&) const { NoEncoder(); }

bool TPngImage::Read(const std::vector<unsigned char>& bytes, Header& header) {
    return ReadPng(bytes, header.width, header.height, header.pixels);
}

std::vector<unsigned char> TPngImage::Encode(const TBitmap& pixels) const { return EncodePng(pixels); }

void TWICImage::Assign(TPersistent* source) {
    TEncodedImage::Assign(source);
    // Only another TWICImage brings a format along; after any other source the format chosen
    // earlier stays and decides how the pixels are written.
    if (auto* other = dynamic_cast<TWICImage*>(source)) format_ = other->format_;
}

bool TWICImage::Read(const std::vector<unsigned char>& b, Header& header) {
    // The length is passed separately because the TIFF marks contain a zero byte, which would end
    // a C string early.
    auto starts = [&](const char* magic, size_t n) { return b.size() >= n && std::memcmp(b.data(), magic, n) == 0; };
    TWICImageFormat format = wifOther;
    bool ok = false;
    if (starts("BM", 2)) {
        format = wifBmp;
        TBytesStream stream(TBytes(b.begin(), b.end()));
        auto bitmap = std::make_unique<TBitmap>();
        try {
            bitmap->LoadFromStream(&stream);
        } catch (const EInvalidGraphic&) {
            // Returns false so that LoadFromStream reports damaged BMP data in the same way as the
            // other formats.
            return false;
        }
        header.width = bitmap->GetWidth();
        header.height = bitmap->GetHeight();
        header.pixels = std::move(bitmap);
        ok = true;
    } else if (starts("\x89PNG", 4)) {
        format = wifPng;
        ok = ReadPng(b, header.width, header.height, header.pixels);
    } else if (starts("\xFF\xD8", 2)) {
        format = wifJpeg;
        ok = JpegSize(b, header.width, header.height);
    } else if (starts("GIF8", 4) && b.size() >= 10) {
        format = wifGif;
        // Width and height are little-endian at bytes 6 to 9: 40 01 F0 00 is 320 by 240.
        header.width = b[6] | b[7] << 8;
        header.height = b[8] | b[9] << 8;
        ok = vcl::PictureSizeAllowed(header.width, header.height);
    } else if (starts("II*\0", 4) || starts("MM\0*", 4)) {
        format = wifTiff;
        ok = TiffSize(b, header.width, header.height);
    }
    // Set only on success, so a refused file does not change the format of the picture still held.
    if (ok) format_ = format;
    return ok;
}

std::vector<unsigned char> TWICImage::Encode(const TBitmap& pixels) const {
    if (format_ == wifPng) return EncodePng(pixels);
    if (format_ == wifBmp) {
        TBitmap copy;
        copy.Assign(const_cast<TBitmap*>(&pixels));
        TBytesStream out;
        copy.SaveToStream(&out);
        TBytes bytes = out.Bytes();
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
    // wifOther means no format to write in, which gets its own message; the remaining formats are
    // known but have no encoder.
    if (format_ == wifOther) throw EInvalidGraphic(u"The picture cannot be written: no image format was chosen");
    NoEncoder();
}

UnicodeString TWICImage::FormatName() const {
    // Indexed by format_, so the order must follow the values of TWICImageFormat.
    static const char16_t* const kNames[] = {u"BMP", u"PNG", u"JPEG", u"GIF", u"TIFF", u"HD Photo", u"image"};
    return kNames[format_];
}
