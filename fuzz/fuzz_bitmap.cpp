// Any bytes as a bitmap file, as the custom image list meets them in a folder: loaded, every
// pixel read, cut into images of 16 x 16, written and loaded again with the same size. A refused
// file (EInvalidGraphic) is what the platform promises, not a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "baselib/forms/Ctl_imagelist.h"
#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream bytes;
    if (size) bytes.WriteBuffer(data, static_cast<int64_t>(size));
    bytes.Seek(0, soBeginning);
    TPicture picture;
    try {
        picture.GetBitmap()->LoadFromStream(&bytes);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    TBitmap* bitmap = picture.GetBitmap();
    // Pictures so large that a cut would take long are left at their pixels.
    if (static_cast<int64_t>(bitmap->GetWidth()) * bitmap->GetHeight() > (1 << 20)) return 0;
    for (int y = 0; y < bitmap->GetHeight(); ++y)
        for (int x = 0; x < bitmap->GetWidth(); ++x)
            if (bitmap->Pixel(x, y) == clNone) std::abort();
    TCTL_ImageList list(16, 16);
    const int images = list.AssignImages(&picture);
    if (images != list.Count() || images < 1) std::abort();
    TMemoryStream written;
    bitmap->SaveToStream(&written);
    written.Seek(0, soBeginning);
    TBitmap again;
    again.LoadFromStream(&written);
    if (again.GetWidth() != bitmap->GetWidth() || again.GetHeight() != bitmap->GetHeight()) std::abort();
    return 0;
}
