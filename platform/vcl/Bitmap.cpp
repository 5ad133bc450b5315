#include "platform/vcl/Bitmap.h"

#include <cstdint>
#include <cstdlib>

#include "platform/win/Resources.h"

namespace {

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

TBitmap::TBitmap() : canvas_(new TCanvas) {}

TBitmap::~TBitmap() { delete canvas_; }

void TBitmap::SetWidth(int v) {
    if (v < 0) v = 0;
    if (v == width_) return;
    width_ = v;
    dib_.clear();
    bitCount_ = 0;
}

void TBitmap::SetHeight(int v) {
    if (v < 0) v = 0;
    if (v == height_) return;
    height_ = v;
    dib_.clear();
    bitCount_ = 0;
}

void TBitmap::LoadFromDib(const unsigned char* data, size_t size) {
    // The information header, then the colour table, then the rows, each padded to 4 bytes.
    if (!data || size < 40 || U32(data) < 40 || U32(data) > size) throw EInvalidGraphic(u"Bitmap image is not valid");
    const uint32_t headerSize = U32(data);
    const int32_t width = static_cast<int32_t>(U32(data + 4));
    const int32_t height = static_cast<int32_t>(U32(data + 8));
    const uint16_t planes = U16(data + 12);
    const uint16_t bits = U16(data + 14);
    const uint32_t compression = U32(data + 16);
    const uint32_t coloursUsed = U32(data + 32);
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
    if (planes != 1 || !knownDepth || compression != 0 || width <= 0 || width > 32768 || height == 0 ||
        std::abs(static_cast<long>(height)) > 32768)
        throw EInvalidGraphic(u"Bitmap image is not valid");
    const uint64_t colours = bits <= 8 ? (coloursUsed ? coloursUsed : (1u << bits)) : coloursUsed;
    if (bits <= 8 && colours > (1u << bits)) throw EInvalidGraphic(u"Bitmap image is not valid");
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    const uint64_t needed = headerSize + colours * 4 + stride * static_cast<uint64_t>(std::abs(static_cast<long>(height)));
    if (needed > size) throw EInvalidGraphic(u"Bitmap image is not valid");
    dib_.assign(data, data + needed);
    width_ = width;
    height_ = static_cast<int>(std::abs(static_cast<long>(height)));
    bitCount_ = bits;
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const UnicodeString& name) {
    HRSRC found = FindResourceW(static_cast<HMODULE>(instance), name.c_str(), RT_BITMAP);
    if (!found) throw EResNotFound(u"Resource " + name + u" not found");
    const void* bytes = LockResource(LoadResource(static_cast<HMODULE>(instance), found));
    LoadFromDib(static_cast<const unsigned char*>(bytes), SizeofResource(static_cast<HMODULE>(instance), found));
}

void TBitmap::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TBitmap*>(source)) {
        dib_ = other->dib_;
        width_ = other->width_;
        height_ = other->height_;
        bitCount_ = other->bitCount_;
        return;
    }
    TPersistent::Assign(source);
}

namespace {
const bool kProps = (Published<TBitmap>()
                         .Prop("Width", &TBitmap::GetWidth, &TBitmap::SetWidth)
                         .Prop("Height", &TBitmap::GetHeight, &TBitmap::SetHeight),
                     true);
}  // namespace
