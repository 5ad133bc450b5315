// Common controls: the progress bar.
#pragma once

#include <vector>

#include "platform/vcl/Controls.h"

class TProgressBar : public TWinControl {
    ZENTA_CLASS(TProgressBar, TWinControl)
public:
    explicit TProgressBar(TComponent* owner = nullptr);

    int GetMin() const { return min_; }
    void SetMin(int v);
    int GetMax() const { return max_; }
    void SetMax(int v);
    // Clamped to Min..Max, as the platform's bar does.
    int GetPosition() const { return position_; }
    void SetPosition(int v);
    int GetStep() const { return step_; }
    void SetStep(int v) { step_ = v; }
    void StepIt() { SetPosition(position_ + step_); }
    void StepBy(int delta) { SetPosition(position_ + delta); }

    UnicodeString Describe() const override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
};

// Pages of a page control; the control shows one at a time.
class TPageControl;

class TTabSheet : public TWinControl {
    ZENTA_CLASS(TTabSheet, TWinControl)
public:
    explicit TTabSheet(TComponent* owner = nullptr) : TWinControl(owner) {}
    ~TTabSheet() override;
    TPageControl* GetPageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* v);
    bool GetTabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v) { tabVisible_ = v; }
    int GetPageIndex() const;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
    ZENTA_CLASS(TPageControl, TWinControl)
public:
    explicit TPageControl(TComponent* owner = nullptr) : TWinControl(owner) { SetBoundsRaw(0, 0, 289, 193); }
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
    TTabSheet* GetActivePage() const { return active_; }
    // Shows the page and hides the others.
    void SetActivePage(TTabSheet* page);
    int GetActivePageIndex() const;
    void SetActivePageIndex(int index);
    void ShowControl(TControl* control) override;
    // "choose" takes a page's caption or name, or its 0-based number.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;
    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
};

// A tree of text nodes; the nodes belong to the tree.
class TTreeView;

class TTreeNode {
public:
    TTreeNode(TTreeNode* parent, const UnicodeString& text) : parent_(parent), text_(text) {}
    ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    UnicodeString GetText() const { return text_; }
    void SetText(const UnicodeString& v) { text_ = v; }
    TTreeNode* GetParent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int index) const { return children_.at(static_cast<size_t>(index)); }
    int GetLevel() const;
    // The texts from the root down, joined by "\\".
    UnicodeString Path() const;
    void* Data = nullptr;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    // The check box of a tree with check boxes: 1 clear, 2 checked; -1 without one.
    int StateIndex = -1;
    bool Expanded = false;

private:
    friend class TTreeView;
    TTreeNode* parent_;
    UnicodeString text_;
    std::vector<TTreeNode*> children_;
};

// A picture that nodes show before their text, drawn by name at its size; a text description
// shows the mark in its place.
struct TTreeImage {
    UnicodeString picture;
    int width = 16;
    int height = 16;
    UnicodeString mark;
};

enum TSortType { stNone, stData, stText, stBoth };
ZENTA_ENUM_INFO(TSortType, "stNone", "stData", "stText", "stBoth");

// What lies under a point of the tree.
enum THitTest { htNowhere, htOnIndent, htOnButton, htOnStateIcon, htOnIcon, htOnLabel, htOnRight };
ZENTA_ENUM_INFO(THitTest, "htNowhere", "htOnIndent", "htOnButton", "htOnStateIcon", "htOnIcon", "htOnLabel",
                "htOnRight");

// Geometry is fixed so that a click can be placed exactly: rows of kItemHeight pixels for the
// nodes shown (those whose ancestors are all expanded), in display order from the top row;
// in a row, the node's level times the indent, the expand button one indent wide, the check box
// (kStateWidth, with check boxes), the node's image (the images' width, when there are images),
// then the label (kCharWidth per character).
class TTreeView : public TWinControl {
    ZENTA_CLASS(TTreeView, TWinControl)
public:
    static constexpr int kItemHeight = 17;
    static constexpr int kStateWidth = 16;
    static constexpr int kCharWidth = 6;

    explicit TTreeView(TComponent* owner = nullptr) : TWinControl(owner) { SetTabStop(true); }
    ~TTreeView() override { Clear(); }

    // A node under parent (null: a root node), last among its siblings, or at its place by
    // text while the siblings are sorted by text.
    TTreeNode* AddChild(TTreeNode* parent, const UnicodeString& text);
    void Delete(TTreeNode* node);
    void Clear();
    int RootCount() const { return static_cast<int>(roots_.size()); }
    TTreeNode* Root(int index) const { return roots_.at(static_cast<size_t>(index)); }
    int NodeCount() const;
    // Every node, parents before their children, siblings in their order: the absolute index.
    std::vector<TTreeNode*> AllNodes() const;
    // By path of texts ("Kunde\\Anlage 1", letter case ignored); null when none.
    TTreeNode* FindNode(const UnicodeString& path) const;
    TTreeNode* GetSelected() const { return selected_; }
    void SetSelected(TTreeNode* node);

    // stText keeps siblings sorted by their texts, compared as the user's locale compares.
    TSortType GetSortType() const { return sortType_; }
    void SetSortType(TSortType v);
    void AlphaSort();
    int GetIndent() const { return indent_; }
    void SetIndent(int v) { indent_ = v < 0 ? 0 : v; }
    bool ReadOnly = false;
    bool RowSelect = false;
    bool HotTrack = false;
    bool MultiSelect = false;
    bool HideSelection = true;
    bool CheckBoxes = false;
    // The node images by image index; none: the nodes have no image area.
    std::vector<TTreeImage> Images;

    // The nodes shown, top row first.
    std::vector<TTreeNode*> ShownNodes() const;
    // The node in the row at y (any x with RowSelect, else on its button, check box, image or
    // label only); null elsewhere.
    TTreeNode* GetNodeAt(int x, int y) const;
    THitTest GetHitTestAt(int x, int y) const;
    // The parts of a shown node's row; an empty rectangle for a node not shown.
    TRect StateIconRect(const TTreeNode* node) const;
    TRect LabelRect(const TTreeNode* node) const;

    // The mouse of a user: it moves to the point (OnMouseMove), its button goes down (with
    // check boxes a left click on a check box switches it between 1 and 2; a left click on a
    // row selects its node; a click on the button expands or collapses), then OnMouseDown and
    // OnMouseUp.
    void MouseMove(int x, int y, TShiftState shift = {});
    void ClickAt(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});

    // "choose" takes a node's path and selects it; "press" clicks the node's label, with the
    // right button for a path after "right:"; with check boxes "check" and "uncheck" click the
    // node's box unless it shows the wanted state already, and fail when the click (and what
    // the form does on it) leaves it otherwise.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    // One line per node, collapsed ones too: selection, check box, image mark, text.
    UnicodeString Describe() const override;
    TNotifyEvent OnChange;
    TClosure<TObject*, TShiftState, int, int> OnMouseMove;

private:
    int RowOf(const TTreeNode* node) const;
    int ContentLeft(const TTreeNode* node) const;
    TTreeNode* NodeOf(const UnicodeString& path) const;
    void Place(std::vector<TTreeNode*>& siblings, TTreeNode* node);
    std::vector<TTreeNode*> roots_;
    TTreeNode* selected_ = nullptr;
    TSortType sortType_ = stNone;
    int indent_ = 19;
};
