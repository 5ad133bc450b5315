// Graphic kinds: recognised by file name and by content (magic numbers, the enhanced and the
// placeable metafile headers), with the file extension of each kind.
#pragma once

#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

enum class EGraphicType { None = 0, Bmp = 1, Jpg = 2, Emf = 3, Wmf = 4, Ico = 5, Png = 6, Tif = 7 };

// By extension only, letter case ignored.
EGraphicType GetGraphicType(const UnicodeString& fileName);
// By the bytes at the stream's position, which is put back after every read; a stream too
// short for a test skips it. A null stream is None.
EGraphicType GetGraphicType(TStream* stream);
// Without the dot; empty for None and unknown values.
UnicodeString GraphicExtension(EGraphicType kind);

}  // namespace BTL
