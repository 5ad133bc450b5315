// A bitmap button whose glyph is one of the library's icons, in the light or dark variant of the
// master style: a new window under another style loads the other variant.
#pragma once

#include <cstdint>

#include "baselib/forms/BTL_Icons.h"
#include "platform/vcl/Buttons.h"

enum class EBitBtnKind : uint8_t { Custom = 0, Icon = 1 };
ZENTA_ENUM_INFO(EBitBtnKind, "Custom", "Icon");
ZENTA_ENUM_INFO(BTL::EIcon, "None", "Dup", "Filter", "AddFieldFilter_AND", "AddFieldFilter_OR", "DelLastFieldFilter",
                "ClearFilter", "Sort_Edit", "Sort_AddAndEdit", "Sort_ASC", "Sort_DESC", "Sort_Remove", "Sort_Clear", "Find",
                "FindRepeat", "SetColValues", "CountRecords", "Action", "StartTransaction", "Commit", "Rollback",
                "Ellipsis", "Clear", "Open", "RedOpen", "Save", "SaveAs", "Calculate", "Options", "Check", "Refresh",
                "Sum", "EditFont", "EditColor", "ArrowDown", "ArrowUp", "Flash", "Flash2", "ClipboardCut",
                "ClipboardCopy", "ClipboardPaste", "ClipboardDelete", "Preview", "Print", "Table", "RedTable",
                "OpenTable", "OpenRedTable", "FilterTable", "FilterRedTable", "Tvx");

class TCTL_BitBtn : public TBitBtn {
    ZENTA_CLASS(TCTL_BitBtn, TBitBtn)
public:
    explicit TCTL_BitBtn(TComponent* owner = nullptr);

    EBitBtnKind getKind2() const { return Kind2; }
    // The icon kind makes the button custom and loads the icon.
    void setKind2(EBitBtnKind value);
    BTL::EIcon getIcon() const { return Icon; }
    // An icon other than None switches to the icon kind; None leaves the glyph as it is.
    void setIcon(BTL::EIcon value);
    // Loads the icon's strip for the current master style (custom icon buttons only).
    void LoadButtonGlyph();
    // Reloads only when the master style changed since the last load.
    void UpdateButtonGlyph();
    // The master style the glyph was loaded for.
    int getStyleId() const { return styleId; }

    UnicodeString DriverCaption() const override;
    UnicodeString Describe() const override { return u"<" + DriverCaption() + u">"; }

protected:
    void CreateWnd() override;

private:
    bool ShowsIcon() const;
    EBitBtnKind Kind2 = EBitBtnKind::Custom;
    BTL::EIcon Icon = BTL::EIcon::None;
    int styleId = 0;
};
