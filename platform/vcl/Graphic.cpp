#include "platform/vcl/Graphic.h"

#include <memory>

#include "platform/vcl/Bitmap.h"

void TGraphic::SetWidth(int) {
    throw EInvalidGraphicOperation(ClassName() + u": the size follows the picture's content");
}

void TGraphic::SetHeight(int) {
    throw EInvalidGraphicOperation(ClassName() + u": the size follows the picture's content");
}

void TGraphic::LoadFromFile(const UnicodeString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const UnicodeString& fileName) {
    TMemoryStream memory;
    SaveToStream(&memory);
    memory.SaveToFile(fileName);
}

UnicodeString TGraphic::DrawName() const {
    UnicodeString name = ClassName();
    if (name.Length() > 1 && name[1] == u'T') name = name.SubString(2, name.Length() - 1);
    return name + u" " + UnicodeString(std::to_string(GetWidth()) + "x" + std::to_string(GetHeight()));
}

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

void TPicture::Assign(TPersistent* source) {
    if (!source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(source)) {
        SetGraphic(picture->GetGraphic());
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(source);
}
