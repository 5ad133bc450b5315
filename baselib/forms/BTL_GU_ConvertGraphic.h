// Conversion between the graphic classes: the source first, the target second; the target's
// class decides the result. Metafiles and icons take their own roads (drawn through a canvas,
// an icon built from a bitmap and its mask); other pairs are the target's Assign. A null source
// or target converts nothing.
#pragma once

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/EncodedImages.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/Metafiles.h"

namespace BTL {

void ConvertGraphic2Graphic(TGraphic* graphic, TGraphic* target);
void ConvertGraphic2Bitmap(TGraphic* graphic, TBitmap* bitmap);
void ConvertGraphic2Jpeg(TGraphic* graphic, TJPEGImage* jpeg);
// The metafile takes the source's size and holds the source stretched over it.
void ConvertGraphic2Metafile(TGraphic* graphic, TMetafile* metafile);
// The source scaled to the icon's current size, with a monochrome mask.
void ConvertGraphic2Icon(TGraphic* graphic, TIcon* icon);
// A target other than a metafile, a bitmap or a JPEG is left as it was.
void ConvertMetafile2Graphic(TMetafile* metafile, TGraphic* target);
void ConvertMetafile2Bitmap(TMetafile* metafile, TBitmap* bitmap);
void ConvertMetafile2Jpeg(TMetafile* metafile, TJPEGImage* jpeg);
// A target other than an icon, a bitmap, a JPEG or a metafile is left as it was.
void ConvertIcon2Graphic(TIcon* icon, TGraphic* target);
// The bitmap takes the icon's size and the icon drawn unscaled.
void ConvertIcon2Bitmap(TIcon* icon, TBitmap* bitmap);
void ConvertIcon2Jpeg(TIcon* icon, TJPEGImage* jpeg);

}  // namespace BTL
