// Any bytes as a picture file: recognised by content and read by the graphic of its kind, and
// read by each picture class whatever the content (a picture file named by a settings file is
// outside data). Bad content raises the platform's graphic or stream errors; nothing may crash,
// overflow or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "baselib/forms/BTL_GU_Utilities.h"
#include "platform/vcl/EncodedImages.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/Metafiles.h"

namespace {

template <class G>
void ReadAs(const TBytes& bytes) {
    TBytesStream stream(bytes);
    G graphic;
    try {
        graphic.LoadFromStream(&stream);
    } catch (const Exception&) {
        return;
    }
    // A picture read can be drawn into a bitmap of its size.
    if (graphic.GetWidth() > 0 && graphic.GetHeight() > 0 && graphic.GetWidth() <= 1024 && graphic.GetHeight() <= 1024) {
        TBitmap target;
        target.SetSize(graphic.GetWidth(), graphic.GetHeight());
        target.Canvas()->StretchDraw(TRect{0, 0, 16, 16}, &graphic);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TBytes bytes(data, data + size);
    try {
        std::unique_ptr<TGraphic> graphic(BTL::LoadGraphicFromBuffer(DynamicArray<unsigned char>(data, data + size)));
    } catch (const Exception&) {
    }
    ReadAs<TBitmap>(bytes);
    ReadAs<TPngImage>(bytes);
    ReadAs<TJPEGImage>(bytes);
    ReadAs<TWICImage>(bytes);
    ReadAs<TMetafile>(bytes);
    ReadAs<TIcon>(bytes);
    return 0;
}
