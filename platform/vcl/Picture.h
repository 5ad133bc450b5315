// A picture: holds one graphic of any kind (or none) and owns it, loaded from a file by the
// file's extension (the kinds of Graphic.h: bitmaps, icons, metafiles, JPEG, PNG and TIFF);
// another extension raises EInvalidGraphic, as the platform does for a kind it has no reader for.
#pragma once

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Graphic.h"

class TPicture : public TPersistent {
    ZENTA_CLASS(TPicture, TPersistent)
public:
    TPicture() = default;
    ~TPicture() override;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The graphic held; null while empty.
    TGraphic* GetGraphic() const { return graphic_; }
    // Keeps a copy of the graphic (a new one of its class); null empties the picture.
    void SetGraphic(TGraphic* graphic);
    // The picture's bitmap: made empty on first use, and a graphic of another kind is replaced
    // by an empty bitmap.
    TBitmap* GetBitmap();
    int GetWidth() const { return graphic_ ? graphic_->GetWidth() : 0; }
    int GetHeight() const { return graphic_ ? graphic_->GetHeight() : 0; }

    // EFOpenError when the file cannot be opened, EInvalidGraphic for an unknown extension or
    // content that is no picture of its kind. A failed load keeps the graphic held before.
    void LoadFromFile(const UnicodeString& fileName);
    // A picture or a graphic is copied; null empties the picture.
    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    void Take(TGraphic* graphic);
    TGraphic* graphic_ = nullptr;
};
