/*
 * Holds an icon handle together with the encoded bytes it was loaded from. The handle serves
 * display and measuring, the bytes serve saving. SetHandle owns the switch from one icon to the
 * next: it destroys the old handle and clears the bytes, so loaders and Assign store their bytes
 * after calling it.
 */
#include "platform/vcl/Icons.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Kernel32.h"

TIcon::~TIcon() { SetHandle(nullptr); }

void TIcon::SetHandle(HICON icon) {
    // Setting the handle already held must not destroy it; the bytes stay and no change is
    // reported.
    if (icon == handle_) return;
    if (handle_) DestroyIcon(handle_);
    handle_ = icon;
    bytes_.clear();
    Changed();
}

// Passes ownership to the caller, who must destroy the handle; OnChange is not raised.
HICON TIcon::ReleaseHandle() {
    HICON h = handle_;
    handle_ = nullptr;
    bytes_.clear();
    return h;
}

void TIcon::LoadFromFile(const UnicodeString& file) {
    DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw EFOpenError(u"Cannot open file \"" + file + u"\"");
    HICON icon = ExtractIconW(nullptr, file.c_str(), 0);
    if (!icon) throw EInvalidGraphic(u"Invalid icon: " + file);
    TMemoryStream bytes;
    try {
        bytes.LoadFromFile(file);
    } catch (...) {
        // The new icon is not yet owned by this object, so it is destroyed here before the error
        // goes on. The previous icon is still in place.
        DestroyIcon(icon);
        throw;
    }
    SetHandle(icon);
    bytes_.assign(bytes.Memory(), bytes.Memory() + bytes.Size());
}

void TIcon::LoadFromStream(TStream* stream) {
    // Takes everything from the current position to the end, so the icon must be the last thing in
    // the stream.
    std::vector<unsigned char> bytes(static_cast<size_t>(stream->Size() - stream->Position()));
    stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    HICON icon = shell::IconFromBytes(bytes.data(), bytes.size(), u"stream");
    if (!icon) throw EInvalidGraphic(u"Icon image is not valid");
    SetHandle(icon);
    bytes_.swap(bytes);
}

void TIcon::SaveToStream(TStream* stream) {
    // Bytes exist just for an icon loaded from a file or stream, or assigned from such a one.
    if (bytes_.empty())
        throw EInvalidGraphic(handle_ ? u"The icon cannot be written: this platform keeps no image of an icon made "
                                        u"from a handle"
                                      : u"An empty icon cannot be written");
    stream->WriteBuffer(bytes_.data(), static_cast<int64_t>(bytes_.size()));
}

void TIcon::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TIcon*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning to itself would clear bytes_ before they could be copied.
    if (other == this) return;
    // A copied handle gives each object its own to destroy.
    SetHandle(other->Empty() ? nullptr : CopyIcon(other->GetHandle()));
    bytes_ = other->bytes_;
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

// Hands over a name and a size, not the handle, so the image takes no ownership of the icon.
void ShowIcon(TImage* image, const TIcon& icon) {
    if (!image) return;
    image->SetPicture(icon.PictureName(), icon.GetWidth(), icon.GetHeight());
}
