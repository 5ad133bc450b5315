#include "platform/vcl/Icons.h"

#include "platform/vcl/ExtCtrls.h"

TIcon::~TIcon() { SetHandle(nullptr); }

void TIcon::SetHandle(HICON icon) {
    if (icon == handle_) return;
    if (handle_) DestroyIcon(handle_);
    handle_ = icon;
}

HICON TIcon::ReleaseHandle() {
    HICON h = handle_;
    handle_ = nullptr;
    return h;
}

int TIcon::GetWidth() const {
    shell::IconInfo info;
    return handle_ && shell::GetIconInfo(handle_, info) ? info.width : 0;
}

int TIcon::GetHeight() const {
    shell::IconInfo info;
    return handle_ && shell::GetIconInfo(handle_, info) ? info.height : 0;
}

UnicodeString TIcon::PictureName() const {
    shell::IconInfo info;
    return handle_ && shell::GetIconInfo(handle_, info) ? UnicodeString(u"icon:") + UnicodeString(info.file)
                                                        : UnicodeString();
}

void ShowIcon(TImage* image, const TIcon& icon) {
    if (!image) return;
    image->SetPicture(icon.PictureName(), icon.GetWidth(), icon.GetHeight());
}
