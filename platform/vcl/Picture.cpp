/*
 * Holds one bitmap that is created on demand. Assign copies into the bitmap already held, whereas
 * LoadFromFile puts a new object in its place, so pointers from GetBitmap do not outlive a load.
 */
#include "platform/vcl/Picture.h"

#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"

TBitmap* TPicture::GetBitmap() {
    if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
    return bitmap_.get();
}

void TPicture::LoadFromFile(const UnicodeString& fileName) {
    const UnicodeString ext = LowerCase(ExtractFileExt(fileName));
    if (ext != u".bmp") throw EInvalidGraphic(u"Unknown picture file extension (" + ext + u")");
    // Loaded aside first: an exception here leaves bitmap_ as it was.
    auto loaded = std::make_unique<TBitmap>();
    loaded->LoadFromFile(fileName);
    bitmap_ = std::move(loaded);
}

void TPicture::Assign(TPersistent* source) {
    if (!source) {
        bitmap_.reset();
    } else if (auto* picture = dynamic_cast<TPicture*>(source)) {
        if (picture == this) return;
        if (!picture->bitmap_) bitmap_.reset();
        else GetBitmap()->Assign(picture->bitmap_.get());
    } else if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        GetBitmap()->Assign(bitmap);
    } else {
        TPersistent::Assign(source);
    }
}
