// The graphic classes' common base (the picture that holds one graphic is Picture.h).
//
// A graphic knows its size, reads and writes its file format through streams and draws itself
// on a canvas (Graphics.h). Where this platform knows a graphic's pixels (bitmaps, and pictures
// made from bitmaps) a drawing copies them; where it knows only what a file says of its size
// (an undecoded JPEG, a metafile) the drawing is recorded by the canvas and nothing more.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Classes_Streams.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/UnicodeString.h"

ZENTA_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
ZENTA_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);

class TBitmap;

class TGraphic : public TPersistent {
    ZENTA_ABSTRACT_CLASS(TGraphic, TPersistent)
public:
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Graphics whose size follows their content raise EInvalidGraphicOperation.
    virtual void SetWidth(int v);
    virtual void SetHeight(int v);
    void SetSize(int width, int height) {
        SetWidth(width);
        SetHeight(height);
    }
    virtual bool GetEmpty() const { return GetWidth() <= 0 || GetHeight() <= 0; }
    bool Empty() const { return GetEmpty(); }
    bool GetTransparent() const { return transparent_; }
    virtual void SetTransparent(bool v) { transparent_ = v; }

    // Reads the format from the stream's position; EInvalidGraphic for content of another kind.
    virtual void LoadFromStream(TStream* stream) = 0;
    // EInvalidGraphic when the graphic cannot be written as its format (the message says why).
    virtual void SaveToStream(TStream* stream) = 0;
    // EFOpenError for a file that cannot be opened.
    virtual void LoadFromFile(const UnicodeString& fileName);
    // The whole file is made in memory first: a graphic that cannot be written leaves no file.
    void SaveToFile(const UnicodeString& fileName);

    // What a canvas records when the graphic is drawn ("bitmap 16x16", "jpeg 640x480").
    virtual UnicodeString DrawName() const;
    // The pixels when this platform knows them, else null.
    virtual const TBitmap* Pixels() const { return nullptr; }

    TNotifyEvent OnChange;

protected:
    void Changed() { OnChange(this); }

private:
    bool transparent_ = false;
};

using TGraphicClass = TClass;
