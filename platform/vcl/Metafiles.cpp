/*
 * Keeps a picture either as loaded metafile bytes or as drawing calls recorded on a canvas.
 * LoadFromStream and SetRecords each drop the other kind of content; SaveToStream writes the bytes
 * when there are some and raises otherwise. Loading, assigning, resizing and recording end in
 * Changed.
 */
#include "platform/vcl/Metafiles.h"

#include <algorithm>
#include <cstdint>

namespace {

// Reads little-endian. The top byte is cast first because a shift by 24 could push it into the
// sign bit of an int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
int S16(const unsigned char* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
int S32(const unsigned char* p) { return static_cast<int32_t>(U32(p)); }

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int64_t kMaxSide = 65536;

}  // namespace

void TMetafile::SetWidth(int v) {
    width_ = std::max(v, 0);
    Changed();
}

void TMetafile::SetHeight(int v) {
    height_ = std::max(v, 0);
    Changed();
}

void TMetafile::LoadFromStream(TStream* stream) {
    // Takes everything from the position to the end of the stream, so data after the picture would
    // be taken with it.
    std::vector<unsigned char> b(static_cast<size_t>(stream->Size() - stream->Position()));
    stream->ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
    int width = 0, height = 0;
    bool enhanced = false;
    if (b.size() >= 88 && U32(b.data()) == 1 && U32(b.data() + 40) == kEmfSignature) {
        // The bounds in device units, both edges inside; bounds beyond any screen are no picture.
        enhanced = true;
        // Computed in 64 bits, as the difference of two 32-bit edges can overflow. Edges 0 and 99
        // give 99 - 0 + 1 = 100.
        const int64_t w = int64_t{S32(b.data() + 16)} - S32(b.data() + 8) + 1;
        const int64_t h = int64_t{S32(b.data() + 20)} - S32(b.data() + 12) + 1;
        if (w > kMaxSide || h > kMaxSide || w < -kMaxSide || h < -kMaxSide) throw EInvalidGraphic(u"Metafile is not valid");
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    } else if (b.size() >= 22 && U32(b.data()) == kPlaceableKey) {
        // The XOR of the ten 16-bit words before offset 20 must equal the word there. A zero inch
        // is refused because the sizes are divided by it.
        unsigned sum = 0;
        for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<unsigned>(b[i] | (b[i + 1] << 8));
        const int inch = b[14] | (b[15] << 8);
        if (sum != static_cast<unsigned>(b[20] | (b[21] << 8)) || inch == 0)
            throw EInvalidGraphic(u"Metafile is not valid");
        // The bounds in metafile units, shown at 96 pixels an inch.
        width = (S16(b.data() + 10) - S16(b.data() + 6)) * 96 / inch;
        // A height of 2880 units at 1440 units an inch is 2880 * 96 / 1440 = 192 pixels.
        height = (S16(b.data() + 12) - S16(b.data() + 8)) * 96 / inch;
    } else {
        throw EInvalidGraphic(u"Metafile is not valid");
    }
    // Members change only from here on, so bytes that are refused leave the old picture whole.
    // Negative sizes become 0.
    bytes_.swap(b);
    records_.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    enhanced_ = enhanced;
    Changed();
}

void TMetafile::SaveToStream(TStream* stream) {
    if (!bytes_.empty()) {
        stream->WriteBuffer(bytes_.data(), static_cast<int64_t>(bytes_.size()));
        return;
    }
    if (records_.empty()) throw EInvalidGraphic(u"An empty metafile cannot be written");
    throw EInvalidGraphic(u"The metafile cannot be written: this platform has no metafile writer for its " +
                          UnicodeString(std::to_string(records_.size())) + u" recorded drawing calls (the first: " +
                          (records_.front().text.IsEmpty() ? UnicodeString(u"a shape") : records_.front().text) + u")");
}

void TMetafile::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TMetafile*>(source)) {
        if (other == this) return;
        bytes_ = other->bytes_;
        records_ = other->records_;
        width_ = other->width_;
        height_ = other->height_;
        enhanced_ = other->enhanced_;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TMetafile::SetRecords(const std::vector<TCanvasOp>& records) {
    records_ = records;
    bytes_.clear();
    Changed();
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, HDC) : metafile_(metafile) {}

TMetafileCanvas::~TMetafileCanvas() {
    // The metafile must outlive this canvas. Its old content is replaced even when nothing was
    // drawn.
    if (metafile_) metafile_->SetRecords(Ops());
}
