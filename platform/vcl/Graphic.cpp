/*
 * Gives graphics their default behaviour: a size that cannot be set, files read and written
 * through the stream methods, and a name for recorded drawings.
 */
#include "platform/vcl/Graphic.h"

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
    // Strings count from 1, so TBitmap of 16 by 16 gives "Bitmap 16x16"; a name of just "T" is
    // kept.
    if (name.Length() > 1 && name[1] == u'T') name = name.SubString(2, name.Length() - 1);
    return name + u" " + UnicodeString(std::to_string(GetWidth()) + "x" + std::to_string(GetHeight()));
}
