// Menus: a tree of items that own their sub-items, with captions, check and radio marks, short
// cuts and click handlers; a main menu or pop-up menu holds the root item.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Classes.h"

using TShortCut = uint16_t;

class TMenuItem : public TComponent {
    ZENTA_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TMenuItem() override;

    UnicodeString GetCaption() const { return caption_; }
    void SetCaption(const UnicodeString& v) { caption_ = v; }
    bool GetChecked() const { return checked_; }
    // Checking a radio item unchecks the other radio items of its group under the same parent.
    void SetChecked(bool v);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool GetVisible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool GetRadioItem() const { return radioItem_; }
    void SetRadioItem(bool v) { radioItem_ = v; }
    bool GetAutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool v) { autoCheck_ = v; }
    int GetGroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    TShortCut GetShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut v) { shortCut_ = v; }
    int GetImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    UnicodeString GetHint() const { return hint_; }
    void SetHint(const UnicodeString& v) { hint_ = v; }
    // The item's picture, empty until something is loaded into it.
    TBitmap* GetBitmap() {
        if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
        return bitmap_.get();
    }
    bool HasBitmap() const { return bitmap_ && !bitmap_->GetEmpty(); }
    bool IsLine() const { return caption_ == u"-"; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* GetParent() const { return parent_; }
    int IndexOf(const TMenuItem* item) const;
    int GetMenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out without freeing it.
    void Remove(TMenuItem* item);
    // Frees the item at the index.
    void Delete(int index);
    void Clear();
    // The sub-item of that caption (any letter case, access-key marks ignored), null when none.
    TMenuItem* Find(const UnicodeString& caption) const;

    // Runs OnClick when enabled (auto-check items toggle first).
    virtual void Click();

    TNotifyEvent OnClick;

private:
    std::unique_ptr<TBitmap> bitmap_;
    UnicodeString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    bool radioItem_ = false;
    bool autoCheck_ = false;
    int groupIndex_ = 0;
    TShortCut shortCut_ = 0;
    int imageIndex_ = -1;
    UnicodeString hint_;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
    ZENTA_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* owner = nullptr);
    ~TMenu() override;
    TMenuItem* GetItems() const { return items_; }

private:
    TMenuItem* items_;
};

class TMainMenu : public TMenu {
    ZENTA_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* owner = nullptr) : TMenu(owner) {}
};

class TPopupMenu : public TMenu {
    ZENTA_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* owner = nullptr) : TMenu(owner) {}
    TNotifyEvent OnPopup;
    // Opens the menu: OnPopup runs; choosing an item is the caller's (a driver's) part.
    void Popup(int x, int y);
    int PopupX() const { return x_; }
    int PopupY() const { return y_; }

private:
    int x_ = 0, y_ = 0;
};

// Removes the access-key marks: "&Datei" reads "Datei", "&&" reads "&".
UnicodeString StripHotkey(const UnicodeString& text);

// Shortcuts: the key code in the low byte, the modifiers as these bits.
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// "Shift+", "Ctrl+" and "Alt+" in this order before the key's name ("Ctrl+S", "Shift+F5",
// "Del"); empty for a key without a name.
UnicodeString ShortCutToText(TShortCut shortCut);
// The modifiers in any order and letter case, then a key's name; 0 when the text is none.
TShortCut TextToShortCut(const UnicodeString& text);
