// The data navigator: a row of buttons that move through a data source's data set, refresh it
// and switch the filter row of a grid view. Each button can be hidden or disabled and has a
// hint; a hidden or disabled button cannot be pressed.
#pragma once

#include <array>

#include "platform/vcl/Controls.h"
#include "platform/vcl/DB.h"

class TcxGridDBTableView;

enum TcxNavigatorButtonKind {
    nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbAppend, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh,
    nbSaveBookmark, nbGotoBookmark, nbFilter
};
ZENTA_ENUM_INFO(TcxNavigatorButtonKind, "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbAppend", "nbDelete",
                "nbEdit", "nbPost", "nbCancel", "nbRefresh", "nbSaveBookmark", "nbGotoBookmark", "nbFilter");

struct TcxNavigatorButton {
    bool Visible = true;
    bool Enabled = true;
    UnicodeString Hint;
};

class TcxDBNavigator : public TCustomControl {
    ZENTA_CLASS(TcxDBNavigator, TCustomControl)
public:
    static constexpr int kButtonCount = nbFilter + 1;

    explicit TcxDBNavigator(TComponent* owner = nullptr);
    ~TcxDBNavigator() override;

    TDataSource* GetDataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* v);
    // The view whose filter row the filter button shows and hides.
    TcxGridDBTableView* GetFilterView() const { return filterView_; }
    void SetFilterView(TcxGridDBTableView* v);

    TcxNavigatorButton& Buttons(TcxNavigatorButtonKind kind) { return buttons_[kind]; }
    const TcxNavigatorButton& Buttons(TcxNavigatorButtonKind kind) const { return buttons_[kind]; }

    // Does what the button does; raises EInvalidOperation for a hidden or disabled button and
    // for the editing buttons, which a navigator of a read-only data source cannot do.
    void ClickButton(TcxNavigatorButtonKind kind);

    // "press" value: the button's kind ("nbNext") or the word after "nb" ("next").
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSource* dataSource_ = nullptr;
    TcxGridDBTableView* filterView_ = nullptr;
    std::array<TcxNavigatorButton, kButtonCount> buttons_;
};
