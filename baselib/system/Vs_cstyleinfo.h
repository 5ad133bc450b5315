// One master style: a VCL style for the forms, the grid library's skins and a light or dark
// design, which picks the variant of the library's own images.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/vcl/UnicodeString.h"

class TComponent;

namespace VclStyles {

enum EStyleDesign { Light = 0, Dark = 1 };

class CStyleInfo {
public:
    CStyleInfo() : CStyleInfo(UnicodeString(), UnicodeString(), UnicodeString(), Light) {}
    CStyleInfo(const UnicodeString& vclStyle, EStyleDesign design)
        : CStyleInfo(vclStyle, u"VCLStyle", u"VCLStyle", design) {}
    CStyleInfo(const UnicodeString& vclStyle, const UnicodeString& primarySkin, EStyleDesign design)
        : CStyleInfo(vclStyle, primarySkin, u"VCLStyle", design) {}
    CStyleInfo(const UnicodeString& vclStyle, const UnicodeString& primarySkin, const UnicodeString& skin,
               EStyleDesign design);

    bool Exists() const;
    UnicodeString BuildStyleResourceName(const UnicodeString& baseName) const;
    static UnicodeString BuildStyleResourceName(const UnicodeString& baseName, EStyleDesign design);
    // The current master style; never null.
    static const CStyleInfo* Get();

    using FStyleChanged = std::function<void(const CStyleInfo&)>;
    static void RegisterNotification(TComponent* component, FStyleChanged callback);
    static void UnRegisterNotification(TComponent* component);

    int32_t mID = 0;
    UnicodeString mName;
    UnicodeString mVclStyleName;
    UnicodeString mDevExPrimarySkinName;
    UnicodeString mDevExSkinName;
    UnicodeString mFileName;
    UnicodeString mResourceFormat;
    EStyleDesign mStyleDesign;
};

}  // namespace VclStyles
