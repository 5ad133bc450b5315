// Graphic kinds: recognised by object, by file name and by content (magic numbers, the enhanced
// and the placeable metafile headers), with the file extension of each kind; graphics created,
// loaded and saved by kind, and pictures drawn keeping their aspect ratio.
#pragma once

#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/DynamicArray.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Picture.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/Variant.h"
#include "platform/win/WinTypes.h"

namespace BTL {

enum class EGraphicType { None = 0, Bmp = 1, Jpg = 2, Emf = 3, Wmf = 4, Ico = 5, Png = 6, Tif = 7 };

// By class, tested in the order of the kinds (a subclass counts as its first base); the
// imaging picture by its format. None for null and other classes.
EGraphicType GetGraphicType(TGraphic* graphic);
// By extension only, letter case ignored.
EGraphicType GetGraphicType(const UnicodeString& fileName);
// By the bytes at the stream's position, which is put back after every read; a stream too
// short for a test skips it. A null stream is None.
EGraphicType GetGraphicType(TStream* stream);
// Without the dot; empty for None and unknown values.
UnicodeString GraphicExtension(EGraphicType kind);
// A new graphic of the kind (the caller's); null for None and unknown values.
TGraphic* CreateGraphic(EGraphicType kind);

// The graphic of the content's kind read from the stream's position, or null (caller owns).
TGraphic* LoadGraphic(TStream* stream);
// The graphic of the extension's kind read from the file, or null (caller owns).
TGraphic* LoadGraphic(const UnicodeString& fileName);
// The picture takes the file's graphic; an unknown extension empties it.
void LoadGraphic(TPicture* picture, const UnicodeString& fileName);
// The picture takes the file's graphic as a bitmap; an unknown extension leaves an empty one.
void LoadBitmapW(TPicture* picture, const UnicodeString& fileName);
// The module's bitmap resource of that name, when it has one; else the picture stays as it was.
void LoadBitmapFromResource(TPicture* picture, HINSTANCE instance, const UnicodeString& name);
TGraphic* LoadGraphicFromBuffer(const DynamicArray<unsigned char>& bytes);
// A one-dimensional variant array of bytes; anything else gives null.
TGraphic* LoadGraphicFromBuffer(const Variant& value);
// Without an extension the file gets the graphic's; another kind's extension converts the
// graphic into that kind first. A graphic of no known kind raises the catalogue's error and
// writes nothing.
void SaveGraphic(TGraphic* graphic, const UnicodeString& fileName);

// The picture's size scaled to fit the control's client area (0 by 0 without either). The
// loaders and drawers below do nothing without their picture, control or canvas.
void GetKeepAspectRatioWidthHeight(TPicture* picture, TControl* control, int& width, int& height);
// The picture stretched to that size on the canvas, at the top left or centred.
void KeepAspectRatioDraw(TPicture* picture, TControl* control, TCanvas* canvas, bool center);
// All images of the list on one bitmap in a near-square grid, left to right, then top to bottom,
// on the canvas's brush; a list without images gives an empty strip.
void BuildStripImage(TBitmap* strip, TImageList* images);

}  // namespace BTL
