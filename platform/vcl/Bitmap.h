// A bitmap: a device-independent picture as the platform keeps it (a bitmap information header,
// the colour table and the pixel rows), loaded from a module's bitmap resources, and a canvas that
// records what is drawn into it (Graphics.h).
#pragma once

#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"

ZENTA_DECLARE_EXCEPTION(EResNotFound, Exception);
ZENTA_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

class TBitmap : public TPersistent {
    ZENTA_CLASS(TBitmap, TPersistent)
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // A new size starts a blank picture: the loaded bytes no longer describe it.
    void SetWidth(int v);
    void SetHeight(int v);
    void SetSize(int width, int height) {
        SetWidth(width);
        SetHeight(height);
    }
    int GetBitCount() const { return bitCount_; }
    bool GetEmpty() const { return width_ == 0 || height_ == 0; }
    bool Empty() const { return GetEmpty(); }
    TCanvas* Canvas() const { return canvas_; }
    // The picture as it was loaded.
    const std::vector<unsigned char>& Dib() const { return dib_; }

    // The bitmap resource of that name of the module; EResNotFound when the module has none,
    // EInvalidGraphic when its bytes are no bitmap. A failed load keeps the picture it had.
    void LoadFromResourceName(HINSTANCE instance, const UnicodeString& name);
    // Takes a bitmap's bytes (EInvalidGraphic when they are none).
    void LoadFromDib(const unsigned char* data, size_t size);
    void Assign(TPersistent* source) override;

private:
    std::vector<unsigned char> dib_;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    TCanvas* canvas_;
};
