// An icon object: owns an icon handle (ShellIcons.h) and frees it with the object; its size is
// that of the icon's image. An image control shows it by name and size. An icon loaded from a
// file or a stream keeps the file's bytes, which is what it writes; an icon made from a handle
// alone has no bytes to write here.
#pragma once

#include <vector>

#include "platform/vcl/Graphic.h"
#include "platform/win/ShellIcons.h"

class TImage;

class TIcon : public TGraphic {
    ZENTA_CLASS(TIcon, TGraphic)
public:
    TIcon() = default;
    ~TIcon() override;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;

    HICON GetHandle() const { return handle_; }
    // Takes the handle over; the icon held before is destroyed.
    void SetHandle(HICON icon);
    // Gives the handle back to the caller, who destroys it; the object is empty afterwards.
    HICON ReleaseHandle();
    // The first icon of the file; EFOpenError when the file is not there, EInvalidGraphic when
    // it holds no icon. A failed load keeps the icon held before.
    void LoadFromFile(const UnicodeString& file) override;
    // The bytes of an icon file from the stream's position to its end.
    void LoadFromStream(TStream* stream) override;
    // EInvalidGraphic for an icon without the bytes of its file.
    void SaveToStream(TStream* stream) override;
    // Another icon object's icon, as a handle of its own (empty for an empty source).
    void Assign(TPersistent* source) override;
    bool GetEmpty() const override { return handle_ == nullptr; }
    int GetWidth() const override;
    int GetHeight() const override;
    // The name under which an image shows the icon ("icon:" and its file); empty without icon.
    UnicodeString PictureName() const;
    UnicodeString DrawName() const override { return PictureName(); }

private:
    HICON handle_ = nullptr;
    std::vector<unsigned char> bytes_;
};

// The image shows the icon at the icon's size (nothing for an empty icon).
void ShowIcon(TImage* image, const TIcon& icon);
