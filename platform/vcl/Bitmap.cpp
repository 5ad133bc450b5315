#include "platform/vcl/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win/Resources.h"

namespace {

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

constexpr size_t kFileHeader = 14;

// A colour of a colour table or a pixel row (blue, green, red) as a colour number.
TColor FromBgr(const unsigned char* p) { return static_cast<TColor>(p[2] | (p[1] << 8) | (p[0] << 16)); }

TColor Mono(TColor c) { return (c & 0xFFFFFF) == 0xFFFFFF ? clWhite : clBlack; }

[[noreturn]] void Invalid() { throw EInvalidGraphic(u"Bitmap image is not valid"); }

}  // namespace

TBitmap::TBitmap() : canvas_(new TCanvas) { canvas_->SetSurface(this); }

TBitmap::~TBitmap() { delete canvas_; }

void TBitmap::Touched() {
    dib_.clear();
    bitCount_ = 0;
    Changed();
}

void TBitmap::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    std::vector<TColor> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), clWhite);
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x)
            pixels[static_cast<size_t>(y) * width + x] = pixels_[static_cast<size_t>(y) * width_ + x];
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    Touched();
}

void TBitmap::SetWidth(int v) { Resize(v, height_); }

void TBitmap::SetHeight(int v) { Resize(width_, v); }

TColor TBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clWhite;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void TBitmap::SetPixels(int width, int height, std::vector<TColor> pixels) {
    if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw EInvalidGraphic(u"The pixels do not fill the bitmap's size");
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    unpainted_.clear();
    monochrome_ = false;
    Touched();
}

void TBitmap::SetMonochrome(bool v) {
    if (v == monochrome_) return;
    monochrome_ = v;
    if (v)
        for (TColor& c : pixels_) c = Mono(c);
    Touched();
}

void TBitmap::Fill(const TRect& rect, TColor color) {
    if (monochrome_) color = Mono(color);
    for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, height_); ++y)
        for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, width_); ++x)
            pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void TBitmap::Render(const TCanvasOp& op, const TBitmap* pixels) {
    if (op.kind == TCanvasOp::FillRect && op.brushStyle == bsClear) return;
    if (op.kind == TCanvasOp::FillRect) {
        // Covering the whole picture paints over what was not painted before.
        if (op.rect.Left <= 0 && op.rect.Top <= 0 && op.rect.Right >= width_ && op.rect.Bottom >= height_)
            unpainted_.clear();
        Fill(op.rect, op.brushColor);
    } else if (op.kind == TCanvasOp::Pixel) {
        Fill(op.rect, op.pixelColor);
    } else if (op.kind == TCanvasOp::Draw && pixels && !pixels->GetEmpty()) {
        // Nearest pixel of the source for each pixel of the target rectangle; a bitmap drawn
        // into itself is read from a copy.
        const std::vector<TColor> source = pixels->pixels_;
        const std::vector<UnicodeString> missing = pixels->unpainted_;
        unpainted_.insert(unpainted_.end(), missing.begin(), missing.end());
        const int sw = pixels->width_, sh = pixels->height_;
        const int w = op.rect.Right - op.rect.Left, h = op.rect.Bottom - op.rect.Top;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = static_cast<int>(static_cast<int64_t>(x) * sw / w);
                const int sy = static_cast<int>(static_cast<int64_t>(y) * sh / h);
                Fill(Bounds(op.rect.Left + x, op.rect.Top + y, 1, 1), source[static_cast<size_t>(sy) * sw + sx]);
            }
    } else {
        static const char* const kKinds[] = {"text", "text", "fill", "frame", "rectangle", "line", "ellipse", "picture", "pixel"};
        UnicodeString what = UnicodeString(kKinds[op.kind]);
        if (!op.text.IsEmpty()) what += u" " + op.text;
        unpainted_.push_back(what);
    }
    Touched();
}

void TBitmap::Load(const unsigned char* data, size_t size, size_t pixelOffset) {
    // The information header, then the colour table, then the rows, each padded to 4 bytes.
    if (!data || size < 40 || U32(data) < 40 || U32(data) > size) Invalid();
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
        Invalid();
    const uint64_t colours = bits <= 8 ? (coloursUsed ? coloursUsed : (1u << bits)) : coloursUsed;
    if (bits <= 8 && colours > (1u << bits)) Invalid();
    const uint64_t table = headerSize + colours * 4;
    if (pixelOffset == 0) pixelOffset = static_cast<size_t>(table);
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    const uint64_t rows = static_cast<uint64_t>(std::abs(static_cast<long>(height)));
    if (table > size || pixelOffset < table || pixelOffset > size || stride * rows > size - pixelOffset) Invalid();
    std::vector<TColor> pixels(static_cast<size_t>(width) * rows);
    for (uint64_t r = 0; r < rows; ++r) {
        const unsigned char* row = data + pixelOffset + r * stride;
        const uint64_t y = height > 0 ? rows - 1 - r : r;
        for (int x = 0; x < width; ++x) {
            TColor c;
            if (bits >= 24) {
                c = FromBgr(row + static_cast<size_t>(x) * (bits / 8));
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= colours) Invalid();
                c = FromBgr(data + headerSize + index * 4);
            }
            pixels[y * static_cast<uint64_t>(width) + x] = c;
        }
    }
    dib_.assign(data, data + table);
    dib_.insert(dib_.end(), data + pixelOffset, data + pixelOffset + stride * rows);
    pixels_.swap(pixels);
    unpainted_.clear();
    width_ = width;
    height_ = static_cast<int>(rows);
    bitCount_ = bits;
    monochrome_ = false;
    Changed();
}

void TBitmap::LoadFromDib(const unsigned char* data, size_t size) { Load(data, size, 0); }

void TBitmap::LoadFromResourceName(HINSTANCE instance, const UnicodeString& name) {
    HRSRC found = FindResourceW(static_cast<HMODULE>(instance), name.c_str(), RT_BITMAP);
    if (!found) throw EResNotFound(u"Resource " + name + u" not found");
    const void* bytes = LockResource(LoadResource(static_cast<HMODULE>(instance), found));
    LoadFromDib(static_cast<const unsigned char*>(bytes), SizeofResource(static_cast<HMODULE>(instance), found));
}

void TBitmap::LoadFromStream(TStream* stream) {
    // The file header names the file's size and where the rows begin; a stream may go on
    // after the bitmap, so only the file's own bytes are read.
    unsigned char head[kFileHeader];
    if (stream->Read(head, kFileHeader) != static_cast<int64_t>(kFileHeader) || head[0] != 'B' || head[1] != 'M')
        Invalid();
    const uint64_t left = static_cast<uint64_t>(stream->Size() - stream->Position());
    const uint64_t fileSize = U32(head + 2);
    const uint64_t offBits = U32(head + 10);
    const uint64_t rest = fileSize > kFileHeader && fileSize - kFileHeader <= left ? fileSize - kFileHeader : left;
    if (offBits < kFileHeader || rest > (1u << 31)) Invalid();
    std::vector<unsigned char> bytes(static_cast<size_t>(rest));
    stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    Load(bytes.data(), bytes.size(), static_cast<size_t>(offBits - kFileHeader));
}

void TBitmap::SaveToStream(TStream* stream) {
    if (GetEmpty()) throw EInvalidGraphic(u"An empty bitmap cannot be written");
    if (!unpainted_.empty())
        throw EInvalidGraphic(u"The bitmap cannot be written: this platform recorded but did not paint " +
                              unpainted_.front());
    std::vector<unsigned char> dib = dib_;
    if (dib.empty()) {
        const uint16_t bits = monochrome_ ? 1 : 24;
        const uint32_t colours = monochrome_ ? 2 : 0;
        const size_t stride = ((static_cast<size_t>(width_) * bits + 31) / 32) * 4;
        Put32(dib, 40);
        Put32(dib, static_cast<uint32_t>(width_));
        Put32(dib, static_cast<uint32_t>(height_));
        Put16(dib, 1);
        Put16(dib, bits);
        for (uint32_t v : {0u, static_cast<uint32_t>(stride * height_), 3780u, 3780u, colours, 0u}) Put32(dib, v);
        if (monochrome_) {
            Put32(dib, 0x000000);
            Put32(dib, 0xFFFFFF);
        }
        for (int y = height_ - 1; y >= 0; --y) {
            std::vector<unsigned char> row(stride, 0);
            for (int x = 0; x < width_; ++x) {
                const TColor c = pixels_[static_cast<size_t>(y) * width_ + x];
                if (monochrome_) {
                    if (c == clWhite) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
                } else {
                    row[x * 3] = static_cast<unsigned char>(c >> 16);
                    row[x * 3 + 1] = static_cast<unsigned char>(c >> 8);
                    row[x * 3 + 2] = static_cast<unsigned char>(c);
                }
            }
            dib.insert(dib.end(), row.begin(), row.end());
        }
    }
    const uint32_t headerSize = U32(dib.data());
    const uint32_t bitsUsed = U16(dib.data() + 14), coloursUsed = U32(dib.data() + 32);
    const uint32_t colours = bitsUsed <= 8 && !coloursUsed ? 1u << bitsUsed : coloursUsed;
    std::vector<unsigned char> file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(kFileHeader + dib.size()));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(kFileHeader + headerSize + colours * 4));
    file.insert(file.end(), dib.begin(), dib.end());
    stream->WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
}

void TBitmap::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TBitmap*>(source)) {
        if (other == this) return;
        dib_ = other->dib_;
        pixels_ = other->pixels_;
        unpainted_ = other->unpainted_;
        width_ = other->width_;
        height_ = other->height_;
        bitCount_ = other->bitCount_;
        monochrome_ = other->monochrome_;
        Changed();
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        pixels_.clear();
        unpainted_.clear();
        width_ = height_ = 0;
        monochrome_ = false;
        Resize(graphic->GetWidth(), graphic->GetHeight());
        canvas_->StretchDraw(TRect{0, 0, width_, height_}, graphic);
        return;
    }
    TGraphic::Assign(source);
}

namespace {
const bool kProps = (Published<TBitmap>()
                         .Prop("Width", &TBitmap::GetWidth, &TBitmap::SetWidth)
                         .Prop("Height", &TBitmap::GetHeight, &TBitmap::SetHeight),
                     true);
}  // namespace
