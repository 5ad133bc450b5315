/*
 * Keeps a picture in two forms: dib_, the bytes as loaded, and pixels_, the decoded colours with
 * the top row first. Loading checks the bytes, stores them and decodes them; a change to the
 * pixels, size or depth drops dib_. Saving writes dib_ if it is still there and otherwise builds a
 * 24-bit picture from pixels_. The canvas reaches the pixels through the surface functions, and
 * what it could not paint collects in unpainted_, which blocks saving.
 */
#include "platform/vcl/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/PictureLimits.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Resources.h"

namespace {

// Puts the value together byte by byte, low byte first, so neither alignment nor the machine's
// byte order matters. The top byte is cast first because shifting 128 or more by 24 would overflow
// an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// Colour-table entries and direct pixels are blue, green, red; a colour is red in the low byte.
TColor FromBgr(const unsigned char* p) { return p[2] | (p[1] << 8) | (p[0] << 16); }

constexpr size_t kFileHeader = 14;

[[noreturn]] void Invalid() { throw EInvalidGraphic(u"Bitmap image is not valid"); }

}  // namespace

// The canvas draws into this object through a plain pointer back to it, and the bitmap owns the
// canvas.
TBitmap::TBitmap() : canvas_(new TCanvas) { canvas_->SetSurface(this); }

TBitmap::~TBitmap() { delete canvas_; }

void TBitmap::Resize(int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // An unchanged size keeps dib_, so the bitmap can still be saved exactly as it was loaded.
    if (width == width_ && height == height_) return;
    // Checked before the allocation, so a refused size leaves the old picture in place. With a
    // zero side there are no pixels to limit.
    if (width > 0 && height > 0 && !vcl::PictureSizeAllowed(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
        throw EInvalidGraphicOperation(u"A bitmap of " + IntToStr(width) + u" x " + IntToStr(height) +
                                       u" pixels is larger than this platform makes");
    std::vector<TColor> resized(static_cast<size_t>(width) * height, clBlack);
    // The old pixels are indexed with width_ and the new ones with width, so the members may
    // change only after this loop.
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x)
            resized[static_cast<size_t>(y) * width + x] = pixels_[static_cast<size_t>(y) * width_ + x];
    pixels_.swap(resized);
    width_ = width;
    height_ = height;
    dib_.clear();
    Changed();
}

void TBitmap::SetWidth(int v) { Resize(v, height_); }
void TBitmap::SetHeight(int v) { Resize(width_, v); }
void TBitmap::SetSize(int width, int height) { Resize(width, height); }

TPixelFormat TBitmap::GetPixelFormat() const {
    switch (bitCount_) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 15: return pf15bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfDevice;
    }
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    // Indexed by TPixelFormat, so the order must follow the enum. pfDevice and pfCustom both give
    // 0, which GetPixelFormat reports as pfDevice.
    static const int kBits[] = {0, 1, 4, 8, 15, 16, 24, 32, 0};
    const int bits = kBits[format];
    if (bits == bitCount_) return;
    bitCount_ = bits;
    // The loaded header states the old depth, so its bytes can no longer stand for the bitmap.
    dib_.clear();
}

TColor TBitmap::Pixel(int x, int y) const { return canvas_->GetPixel(x, y); }

void TBitmap::SetPixels(int width, int height, std::vector<TColor> pixels) {
    // Negative sides are refused first, as the casts would turn them into huge sizes.
    if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw EInvalidGraphic(u"The pixels do not fill the bitmap's size");
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    unpainted_.clear();
    dib_.clear();
    Changed();
}

// Has no range check: x and y must lie inside the picture.
TColor TBitmap::SurfacePixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

void TBitmap::SetSurfacePixel(int x, int y, TColor color) {
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
    // No change notice is sent for a single pixel; Recorded sends one for each operation.
    dib_.clear();
}

void TBitmap::Recorded(const TCanvasOp& op, bool painted) {
    if (!painted) {
        // Indexed by op.kind, so the names must stay in the order of the operation kinds. The
        // first recorded name appears in SaveToStream's error message.
        static const char* const kKinds[] = {"text", "text", "fill", "frame", "rectangle", "line", "ellipse", "picture",
                                             "pixel", "copy"};
        UnicodeString what = UnicodeString(kKinds[op.kind]);
        if (!op.text.IsEmpty()) what += u" " + op.text;
        unpainted_.push_back(what);
    } else if (op.kind == TCanvasOp::FillRect && op.brushStyle == bsSolid && op.rect.Left <= 0 && op.rect.Top <= 0 &&
               op.rect.Right >= width_ && op.rect.Bottom >= height_) {
        // Covering the whole picture paints over what was not painted before.
        unpainted_.clear();
    }
    Changed();
}

TColor TBitmap::GetTransparentColor() const {
    // clDefault stands for "none set"; the bottom-left pixel is then used, in row height_ - 1
    // because rows run from the top.
    if (transparentColor_ != clDefault) return transparentColor_;
    return GetEmpty() ? clNone : Pixel(0, height_ - 1);
}

void TBitmap::SetMonochrome(bool v) {
    if (v == monochrome_) return;
    monochrome_ = v;
    // Switching back only clears the flag; the colours lost to black and white do not return.
    if (!v) return;
    const TColor background = canvas_->Brush()->GetColor();
    for (TColor& c : pixels_) c = c == background ? clWhite : clBlack;
    bitCount_ = 1;
    dib_.clear();
    Changed();
}

// Checks no bounds itself. It relies on LoadFromDib having proved that the header, table and rows
// fit in dib_, and on the size and depth members being set already.
void TBitmap::Decode() {
    const unsigned char* d = dib_.data();
    const uint32_t headerSize = U32(d);
    // height_ holds the absolute value, so the direction of the rows is read again from the
    // header's sign.
    const bool topDown = static_cast<int32_t>(U32(d + 8)) < 0;
    const uint32_t used = U32(d + 32);
    // A count of 0 means a full table at 8 bits or fewer, such as 256 entries at 8 bits. At higher
    // depths a table is only skipped over.
    const uint32_t colours = bitCount_ <= 8 ? (used ? used : (1u << bitCount_)) : used;
    const unsigned char* table = d + headerSize;
    const unsigned char* rows = table + colours * 4;
    // Rounds a row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which take 4 units
    // or 16 bytes.
    const size_t stride = ((static_cast<size_t>(width_) * bitCount_ + 31) / 32) * 4;
    pixels_.assign(static_cast<size_t>(width_) * height_, clBlack);
    for (int y = 0; y < height_; ++y) {
        // A bottom-up picture of 3 rows has its top row stored last, so y = 0 reads stored row 2.
        const unsigned char* row = rows + stride * (topDown ? y : height_ - 1 - y);
        for (int x = 0; x < width_; ++x) {
            TColor c = clBlack;
            if (bitCount_ >= 24) {
                // At 32 bits the step is 4 bytes and the fourth byte is ignored.
                c = FromBgr(row + static_cast<size_t>(x) * (bitCount_ / 8));
            } else {
                const size_t bit = static_cast<size_t>(x) * bitCount_;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 8 - 4 - 4 = 0, mask 15, which is the low half of that byte.
                const unsigned index = (row[bit / 8] >> (8 - bitCount_ - bit % 8)) & ((1u << bitCount_) - 1);
                // An index past a shortened table leaves the pixel black instead of reading row
                // bytes as a colour.
                if (index < colours) c = FromBgr(table + index * 4);
            }
            pixels_[static_cast<size_t>(y) * width_ + x] = c;
        }
    }
}

void TBitmap::LoadFromDib(const unsigned char* data, size_t size) {
    // The information header, then the colour table, then the rows, each padded to 4 bytes.
    if (!data || size < 40 || U32(data) < 40 || U32(data) > size) Invalid();
    const uint32_t headerSize = U32(data);
    const int32_t width = static_cast<int32_t>(U32(data + 4));
    // A negative height marks rows stored from the top. INT32_MIN is refused below because its
    // absolute value does not fit in 32 bits.
    const int32_t height = static_cast<int32_t>(U32(data + 8));
    const uint16_t planes = U16(data + 12);
    const uint16_t bits = U16(data + 14);
    const uint32_t compression = U32(data + 16);
    const uint32_t coloursUsed = U32(data + 32);
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
    // The picture's size is bounded before anything of that size is made.
    if (planes != 1 || !knownDepth || compression != 0 || width <= 0 || height == INT32_MIN ||
        !vcl::PictureSizeAllowed(static_cast<uint32_t>(width), static_cast<uint32_t>(std::abs(height))))
        Invalid();
    // Held in 64 bits because above 8 bits per pixel the count can be any 32-bit value, and four
    // times that would wrap in 32.
    const uint64_t colours = bits <= 8 ? (coloursUsed ? coloursUsed : (1u << bits)) : coloursUsed;
    if (bits <= 8 && colours > (1u << bits)) Invalid();
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    const uint64_t needed = headerSize + colours * 4 + stride * static_cast<uint64_t>(std::abs(static_cast<long>(height)));
    if (needed > size) Invalid();
    // No member changes before this point, so a refused picture leaves the old one whole. Bytes
    // past the needed size are not kept.
    dib_.assign(data, data + needed);
    width_ = width;
    height_ = static_cast<int>(std::abs(static_cast<long>(height)));
    bitCount_ = bits;
    monochrome_ = false;
    unpainted_.clear();
    Decode();
    Changed();
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const UnicodeString& name) {
    HRSRC found = FindResourceW(static_cast<HMODULE>(instance), name.c_str(), RT_BITMAP);
    if (!found) throw EResNotFound(u"Resource " + name + u" not found");
    // A bitmap resource has no file header, so its bytes go to LoadFromDib as they are; a null
    // pointer is refused there.
    const void* bytes = LockResource(LoadResource(static_cast<HMODULE>(instance), found));
    LoadFromDib(static_cast<const unsigned char*>(bytes), SizeofResource(static_cast<HMODULE>(instance), found));
}

void TBitmap::LoadFromStream(TStream* stream) {
    // Takes everything up to the end of the stream, so nothing that follows the bitmap is left for
    // a later reader.
    const int64_t left = stream->Size() - stream->Position();
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max<int64_t>(left, 0)));
    if (!bytes.empty()) stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (bytes.size() < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M') Invalid();
    // The rows start where the file header says, which may leave a gap after the colour table.
    const uint32_t rows = U32(bytes.data() + 10);
    const uint32_t headerSize = U32(bytes.data() + kFileHeader);
    const uint16_t bits = U16(bytes.data() + kFileHeader + 14);
    const uint32_t used = U32(bytes.data() + kFileHeader + 32);
    const uint64_t colours = bits <= 8 ? (used ? used : (1u << bits)) : used;
    // For an 8-bit file with a 40-byte header and a full table this is 14 + 40 + 1024 = 1078.
    const uint64_t tableEnd = kFileHeader + static_cast<uint64_t>(headerSize) + colours * 4;
    if (rows < tableEnd || rows > bytes.size()) Invalid();
    // Decode expects the rows right after the table, so the gap is cut out: with rows at 1080 and
    // the table ending at 1078, two bytes go.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(tableEnd), bytes.begin() + rows);
    LoadFromDib(bytes.data() + kFileHeader, bytes.size() - kFileHeader);
}

void TBitmap::SaveToStream(TStream* stream) {
    if (GetEmpty()) throw EInvalidGraphic(u"An empty bitmap cannot be written");
    if (!unpainted_.empty())
        throw EInvalidGraphic(u"The bitmap cannot be written: this platform recorded but did not paint " +
                              unpainted_.front());
    // Loaded bytes are written unchanged, which keeps their depth and colour table.
    std::vector<unsigned char> dib = dib_;
    if (dib.empty()) {
        // A bottom-up picture of 24 bits per pixel.
        const size_t stride = ((static_cast<size_t>(width_) * 24 + 31) / 32) * 4;
        Put32(dib, 40);
        Put32(dib, static_cast<uint32_t>(width_));
        Put32(dib, static_cast<uint32_t>(height_));
        Put16(dib, 1);
        Put16(dib, 24);
        // The last six header fields: only the second, the size of the rows in bytes, is set. The
        // colour count of 0 means no table at this depth.
        for (int i = 0; i < 6; ++i) Put32(dib, i == 1 ? static_cast<uint32_t>(stride * height_) : 0);
        // The height is written as positive, so the bottom row must come first.
        for (int y = height_ - 1; y >= 0; --y) {
            for (int x = 0; x < width_; ++x) {
                const TColor c = pixels_[static_cast<size_t>(y) * width_ + x];
                dib.push_back(static_cast<unsigned char>(c >> 16));
                dib.push_back(static_cast<unsigned char>(c >> 8));
                dib.push_back(static_cast<unsigned char>(c));
            }
            // Pads the row with zeros to the stride: 5 pixels fill 15 bytes and get one more.
            dib.resize(dib.size() + stride - static_cast<size_t>(width_) * 3, 0);
        }
    }
    const uint32_t headerSize = U32(dib.data());
    const uint16_t bits = U16(dib.data() + 14);
    const uint32_t used = U32(dib.data() + 32);
    const uint32_t colours = bits <= 8 ? (used ? used : (1u << bits)) : used;
    std::vector<unsigned char> file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(kFileHeader + dib.size()));
    Put32(file, 0);
    // Where the rows start; for the 24-bit picture built above it is 14 + 40 = 54.
    Put32(file, static_cast<uint32_t>(kFileHeader + headerSize + colours * 4));
    file.insert(file.end(), dib.begin(), dib.end());
    stream->WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
}

void TBitmap::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TBitmap*>(source)) {
        if (other == this) return;
        // Everything but the canvas is copied; each bitmap keeps its own, with its own brush.
        dib_ = other->dib_;
        pixels_ = other->pixels_;
        unpainted_ = other->unpainted_;
        width_ = other->width_;
        height_ = other->height_;
        bitCount_ = other->bitCount_;
        alphaFormat_ = other->alphaFormat_;
        SetTransparent(other->GetTransparent());
        monochrome_ = other->monochrome_;
        transparentColor_ = other->transparentColor_;
        Changed();
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        pixels_.clear();
        unpainted_.clear();
        // With the size at zero, Resize has no old pixels to carry over and the drawing starts on
        // black.
        width_ = height_ = 0;
        monochrome_ = false;
        Resize(graphic->GetWidth(), graphic->GetHeight());
        // Drawn through the canvas, so a graphic whose pixels are not known ends up in unpainted_
        // and bars saving.
        canvas_->StretchDraw(TRect{0, 0, width_, height_}, graphic);
        return;
    }
    TGraphic::Assign(source);
}

namespace {
// The comma expression exists to register the properties while static objects are initialised; the
// value true is incidental.
const bool kProps = (Published<TBitmap>()
                         .Prop("Width", &TBitmap::GetWidth, &TBitmap::SetWidth)
                         .Prop("Height", &TBitmap::GetHeight, &TBitmap::SetHeight)
                         .Prop("PixelFormat", &TBitmap::GetPixelFormat, &TBitmap::SetPixelFormat)
                         .Prop("Transparent", &TBitmap::GetTransparent, &TBitmap::SetTransparent),
                     true);
}  // namespace
