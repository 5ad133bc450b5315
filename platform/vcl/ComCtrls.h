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
    bool Expanded = false;

private:
    friend class TTreeView;
    TTreeNode* parent_;
    UnicodeString text_;
    std::vector<TTreeNode*> children_;
};

class TTreeView : public TWinControl {
    ZENTA_CLASS(TTreeView, TWinControl)
public:
    explicit TTreeView(TComponent* owner = nullptr) : TWinControl(owner) { SetTabStop(true); }
    ~TTreeView() override { Clear(); }

    // A node under parent (null: a root node), last among its siblings.
    TTreeNode* AddChild(TTreeNode* parent, const UnicodeString& text);
    void Delete(TTreeNode* node);
    void Clear();
    int RootCount() const { return static_cast<int>(roots_.size()); }
    TTreeNode* Root(int index) const { return roots_.at(static_cast<size_t>(index)); }
    int NodeCount() const;
    // By path of texts ("Kunde\\Anlage 1", letter case ignored); null when none.
    TTreeNode* FindNode(const UnicodeString& path) const;
    TTreeNode* GetSelected() const { return selected_; }
    void SetSelected(TTreeNode* node);

    // "choose" takes a node's path.
    void DriverAction(const std::string& verb, const UnicodeString& value) override;
    UnicodeString Describe() const override;
    TNotifyEvent OnChange;

private:
    std::vector<TTreeNode*> roots_;
    TTreeNode* selected_ = nullptr;
};
