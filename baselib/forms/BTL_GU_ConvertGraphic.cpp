/*
 * Converts pictures between bitmap, JPEG, metafile and icon objects by choosing a route from the
 * run-time classes of source and target. The general entry hands metafiles and icons to their own
 * functions and leaves the remaining pairs to Assign. JPEG targets are reached through a temporary
 * bitmap that is drawn first and then assigned. The caller owns both objects; the functions only
 * fill the target.
 */
#include "baselib/forms/BTL_GU_ConvertGraphic.h"

#include <memory>

namespace BTL {

void ConvertGraphic2Graphic(TGraphic* graphic, TGraphic* target) {
    if (!graphic || !target) return;
    // The source metafile is tested before the target, so metafile to metafile is a plain Assign
    // in ConvertMetafile2Graphic and is not redrawn. An icon source with a metafile target goes to
    // the second branch.
    if (auto* metafile = dynamic_cast<TMetafile*>(graphic)) {
        ConvertMetafile2Graphic(metafile, target);
    } else if (auto* targetMetafile = dynamic_cast<TMetafile*>(target)) {
        ConvertGraphic2Metafile(graphic, targetMetafile);
    } else if (auto* icon = dynamic_cast<TIcon*>(graphic)) {
        ConvertIcon2Graphic(icon, target);
    } else if (auto* targetIcon = dynamic_cast<TIcon*>(target)) {
        ConvertGraphic2Icon(graphic, targetIcon);
    } else {
        target->Assign(graphic);
    }
}

namespace {

// Metafiles and icons take their own road into a bitmap or a JPEG; the rest is the target's Assign.
template <class T>
void ConvertInto(TGraphic* graphic, T* target, void (*fromMetafile)(TMetafile*, T*), void (*fromIcon)(TIcon*, T*)) {
    // The two function pointers supply the routes for the target type T, so bitmap and JPEG share
    // one dispatch.
    if (!graphic || !target) return;
    if (auto* metafile = dynamic_cast<TMetafile*>(graphic))
        fromMetafile(metafile, target);
    else if (auto* icon = dynamic_cast<TIcon*>(graphic))
        fromIcon(icon, target);
    else
        target->Assign(graphic);
}

}  // namespace

void ConvertGraphic2Bitmap(TGraphic* graphic, TBitmap* bitmap) {
    ConvertInto(graphic, bitmap, &ConvertMetafile2Bitmap, &ConvertIcon2Bitmap);
}

void ConvertGraphic2Jpeg(TGraphic* graphic, TJPEGImage* jpeg) {
    ConvertInto(graphic, jpeg, &ConvertMetafile2Jpeg, &ConvertIcon2Jpeg);
}

void ConvertGraphic2Metafile(TGraphic* graphic, TMetafile* metafile) {
    if (!graphic || !metafile) return;
    // The size is set before the canvas is created, because recording starts with the canvas.
    metafile->SetWidth(graphic->GetWidth());
    metafile->SetHeight(graphic->GetHeight());
    // Freeing the canvas completes the metafile.
    TMetafileCanvas canvas(metafile, nullptr);
    canvas.StretchDraw(TRect{0, 0, graphic->GetWidth(), graphic->GetHeight()}, graphic);
}

void ConvertGraphic2Icon(TGraphic* graphic, TIcon* icon) {
    if (!graphic || !icon) return;
    // Icon to icon is a copy and takes the source's size, not the target's.
    if (auto* source = dynamic_cast<TIcon*>(graphic)) {
        icon->Assign(source);
        return;
    }
    auto image = std::make_unique<TBitmap>();
    auto mask = std::make_unique<TBitmap>();
    ConvertGraphic2Bitmap(graphic, image.get());
    // The mask bitmap first serves as the drawing surface for scaling. A 64x64 source and a 32x32
    // icon give a 64x64 image, which is drawn into the 32x32 mask.
    mask->SetWidth(icon->GetWidth());
    mask->SetHeight(icon->GetHeight());
    mask->Canvas()->StretchDraw(TRect{0, 0, mask->GetWidth(), mask->GetHeight()}, image.get());
    // The scaled colours are copied back before the next line reduces the mask to one bit per
    // pixel. In the other order the colour image would be lost. Both bitmaps now have the icon's
    // size.
    image->Assign(mask.get());
    mask->SetMonochrome(true);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.xHotspot = 0;
    // Windows ignores the hotspot when fIcon is TRUE.
    info.yHotspot = static_cast<DWORD>(icon->GetHeight() - 1);
    info.hbmMask = mask->GetHandle();
    info.hbmColor = image->GetHandle();
    // Windows copies both bitmaps into the icon, so the two objects may free theirs on return.
    HICON made = CreateIconIndirect(&info);
    // On failure the exception leaves the target icon unchanged.
    if (!made) throw EInvalidGraphic(u"No icon can be made of a picture of size 0 (the icon has no size)");
    icon->SetHandle(made);
}

void ConvertMetafile2Graphic(TMetafile* metafile, TGraphic* target) {
    if (!metafile || !target) return;
    if (auto* targetMetafile = dynamic_cast<TMetafile*>(target))
        targetMetafile->Assign(metafile);
    else if (auto* bitmap = dynamic_cast<TBitmap*>(target))
        ConvertMetafile2Bitmap(metafile, bitmap);
    else if (auto* jpeg = dynamic_cast<TJPEGImage*>(target))
        ConvertMetafile2Jpeg(metafile, jpeg);
}

void ConvertMetafile2Bitmap(TMetafile* metafile, TBitmap* bitmap) {
    if (!metafile || !bitmap) return;
    // A new bitmap is 0 by 0, so it needs its size before anything can be drawn on it.
    bitmap->SetWidth(metafile->GetWidth());
    bitmap->SetHeight(metafile->GetHeight());
    bitmap->Canvas()->StretchDraw(TRect{0, 0, metafile->GetWidth(), metafile->GetHeight()}, metafile);
}

void ConvertMetafile2Jpeg(TMetafile* metafile, TJPEGImage* jpeg) {
    if (!metafile || !jpeg) return;
    // A JPEG object has no canvas to draw on, hence the bitmap in between.
    TBitmap bitmap;
    ConvertMetafile2Bitmap(metafile, &bitmap);
    jpeg->Assign(&bitmap);
}

void ConvertIcon2Graphic(TIcon* icon, TGraphic* target) {
    // The tests below run on the target's class, and a metafile target goes through the general
    // drawing route.
    if (!icon || !target) return;
    if (auto* targetIcon = dynamic_cast<TIcon*>(target))
        targetIcon->Assign(icon);
    else if (auto* bitmap = dynamic_cast<TBitmap*>(target))
        ConvertIcon2Bitmap(icon, bitmap);
    else if (auto* jpeg = dynamic_cast<TJPEGImage*>(target))
        ConvertIcon2Jpeg(icon, jpeg);
    else if (auto* metafile = dynamic_cast<TMetafile*>(target))
        ConvertGraphic2Metafile(icon, metafile);
}

void ConvertIcon2Bitmap(TIcon* icon, TBitmap* bitmap) {
    if (!icon || !bitmap) return;
    bitmap->SetHeight(icon->GetHeight());
    bitmap->SetWidth(icon->GetWidth());
    // The size was set above, so the unscaled icon fits exactly.
    bitmap->Canvas()->Draw(0, 0, icon);
}

void ConvertIcon2Jpeg(TIcon* icon, TJPEGImage* jpeg) {
    if (!icon || !jpeg) return;
    TBitmap bitmap;
    ConvertIcon2Bitmap(icon, &bitmap);
    jpeg->Assign(&bitmap);
}

}  // namespace BTL
