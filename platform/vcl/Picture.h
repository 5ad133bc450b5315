// A picture: holds one graphic, loaded from a file by the file's extension. The stand-in reads
// bitmaps (".bmp") only; other kinds raise EInvalidGraphic, as the platform does for a kind it
// has no reader for.
#pragma once

#include <memory>

#include "platform/vcl/Bitmap.h"

class TPicture : public TPersistent {
    ZENTA_CLASS(TPicture, TPersistent)
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The graphic held; null while empty.
    TBitmap* GetGraphic() const { return bitmap_.get(); }
    // The bitmap, made empty on first use.
    TBitmap* GetBitmap();
    int GetWidth() const { return bitmap_ ? bitmap_->GetWidth() : 0; }
    int GetHeight() const { return bitmap_ ? bitmap_->GetHeight() : 0; }

    // EFOpenError when the file cannot be opened, EInvalidGraphic for an unknown extension or
    // content that is no picture of its kind. A failed load keeps the graphic held before.
    void LoadFromFile(const UnicodeString& fileName);
    // A picture or a bitmap; null empties the picture.
    void Assign(TPersistent* source) override;

private:
    std::unique_ptr<TBitmap> bitmap_;
};
