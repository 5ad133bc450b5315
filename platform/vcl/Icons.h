// An icon object: owns an icon handle (ShellIcons.h) and frees it with the object; its size is
// that of the icon's image. An image control shows it by name and size.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/win/ShellIcons.h"

class TImage;

class TIcon : public TPersistent {
    ZENTA_CLASS(TIcon, TPersistent)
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
    void LoadFromFile(const UnicodeString& file);
    // Another icon object's icon, as a handle of its own (empty for an empty source).
    void Assign(TPersistent* source) override;
    bool Empty() const { return handle_ == nullptr; }
    int GetWidth() const;
    int GetHeight() const;
    // The name under which an image shows the icon ("icon:" and its file); empty without icon.
    UnicodeString PictureName() const;

private:
    HICON handle_ = nullptr;
};

// The image shows the icon at the icon's size (nothing for an empty icon).
void ShowIcon(TImage* image, const TIcon& icon);
