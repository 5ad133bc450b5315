// An image list that fills itself from a bitmap resource of the module, cut into cells of the
// list's size, and loads the resource's "_DARK" twin while a dark master style is current. The
// reserved name "*BTL_Icons*" fills it with the library's button icons instead. It can also be
// filled from a picture file or from the bitmap files of a folder.
#pragma once

#include "baselib/system/Vs_cstyleinfo.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/WinTypes.h"

class TPicture;
class TStrings;

class TCTL_ImageList : public TImageList {
    ZENTA_CLASS(TCTL_ImageList, TImageList)
public:
    explicit TCTL_ImageList(TComponent* owner = nullptr);
    TCTL_ImageList(TComponent* owner, const UnicodeString& resourceName);
    TCTL_ImageList(int width, int height);
    ~TCTL_ImageList() override;

    static constexpr const char16_t* kBtlIcons = u"*BTL_Icons*";

    UnicodeString getResourceName() const { return ResourceName; }
    void setResourceName(UnicodeString name);
    // The effective name that was loaded last.
    UnicodeString getLoadedName() const { return loadedName; }

    void DoStyleChanged(const VclStyles::CStyleInfo& info);
    // Loads the effective resource name unless it is the one loaded last.
    void DoLoadImages();
    // All button icons at 24 x 24: the Tvx icon first, then every icon at the index of its value.
    int DoLoadBtlIcons();
    // Empties the list and cuts the picture into cells of the list's size, row by row; each
    // cell's bottom-left colour is transparent. Answers the number of images (none for a null
    // picture; an empty one gives one blank image).
    int AssignImages(TPicture* picture);
    int LoadImagesFromFile(const UnicodeString& file);
    int LoadImagesFromResourceName(const UnicodeString& name);
    int LoadImagesFromResourceName(HINSTANCE instance, const UnicodeString& name);
    // The file's picture as one image, without a mask.
    void AddImageFromFile(const UnicodeString& file);
    int LoadImagesFromDirectory(const UnicodeString& folder);
    // Empties the list and adds every file of the folder that matches the mask, sorted by name;
    // the names receive the sorted file names. Answers their number; 0 for a missing folder.
    int LoadImagesFromDirectory(const UnicodeString& folder, const UnicodeString& mask, TStrings* names);

protected:
    void Loaded() override;

private:
    void Register();
    UnicodeString EffectiveName() const;

    const VclStyles::CStyleInfo* styleInfo = nullptr;
    UnicodeString ResourceName;
    UnicodeString loadedName;
};
