#include "platform/vcl/Picture.h"

#include <memory>

#include "platform/vcl/EncodedImages.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/Metafiles.h"
#include "platform/vcl/SysUtils.h"

TPicture::~TPicture() { delete graphic_; }

void TPicture::Take(TGraphic* graphic) {
    if (graphic == graphic_) return;
    delete graphic_;
    graphic_ = graphic;
    // A change of the graphic itself is a change of the picture.
    if (graphic_) graphic_->OnChange = TNotifyEvent([this](TObject*) { OnChange(this); });
    OnChange(this);
}

void TPicture::SetGraphic(TGraphic* graphic) {
    if (!graphic) {
        Take(nullptr);
        return;
    }
    std::unique_ptr<TObject> made(graphic->ClassType()->NewInstance());
    auto* copy = dynamic_cast<TGraphic*>(made.get());
    if (!copy) throw EInvalidGraphic(u"Cannot copy a graphic of class " + graphic->ClassName());
    copy->Assign(graphic);
    made.release();
    Take(copy);
}

TBitmap* TPicture::GetBitmap() {
    auto* bitmap = dynamic_cast<TBitmap*>(graphic_);
    if (!bitmap) {
        bitmap = new TBitmap;
        Take(bitmap);
    }
    return bitmap;
}

void TPicture::LoadFromFile(const UnicodeString& fileName) {
    const UnicodeString ext = LowerCase(ExtractFileExt(fileName));
    std::unique_ptr<TGraphic> loaded;
    if (ext == u".bmp") loaded = std::make_unique<TBitmap>();
    else if (ext == u".ico") loaded = std::make_unique<TIcon>();
    else if (ext == u".emf" || ext == u".wmf") loaded = std::make_unique<TMetafile>();
    else if (ext == u".jpg" || ext == u".jpeg") loaded = std::make_unique<TJPEGImage>();
    else if (ext == u".png") loaded = std::make_unique<TPngImage>();
    else if (ext == u".tif" || ext == u".tiff") loaded = std::make_unique<TWICImage>();
    else throw EInvalidGraphic(u"Unknown picture file extension (" + ext + u")");
    loaded->LoadFromFile(fileName);
    Take(loaded.release());
}

void TPicture::Assign(TPersistent* source) {
    if (source == this) return;
    if (!source) {
        SetGraphic(nullptr);
    } else if (auto* picture = dynamic_cast<TPicture*>(source)) {
        SetGraphic(picture->GetGraphic());
    } else if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
    } else {
        TPersistent::Assign(source);
    }
}
