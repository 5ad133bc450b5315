#include "platform/vcl/ComCtrls.h"

#include <string>

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBoundsRaw(0, 0, 150, 17); }

void TProgressBar::SetMin(int v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    SetPosition(position_);
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    SetPosition(position_);
}

void TProgressBar::SetPosition(int v) { position_ = v < min_ ? min_ : v > max_ ? max_ : v; }

UnicodeString TProgressBar::Describe() const {
    const int cells = 20;
    int range = max_ - min_;
    int filled = range > 0 ? static_cast<int>(static_cast<int64_t>(position_ - min_) * cells / range) : 0;
    UnicodeString bar = u"[" + UnicodeString::StringOfChar(u'#', filled) + UnicodeString::StringOfChar(u'.', cells - filled) + u"] ";
    return bar + UnicodeString(std::to_string(position_ - min_).c_str()) + u"/" + UnicodeString(std::to_string(range).c_str());
}

namespace {
const bool kProps = (Published<TProgressBar>()
                         .Prop("Min", &TProgressBar::GetMin, &TProgressBar::SetMin)
                         .Prop("Max", &TProgressBar::GetMax, &TProgressBar::SetMax)
                         .Prop("Position", &TProgressBar::GetPosition, &TProgressBar::SetPosition)
                         .Prop("Step", &TProgressBar::GetStep, &TProgressBar::SetStep),
                     true);
}  // namespace

#include <algorithm>
#include <functional>

#include "platform/vcl/Exceptions.h"

TTabSheet::~TTabSheet() {
    Destroying();
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* v) {
    if (v == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    if (v) v->InsertPage(this);
}

int TTabSheet::GetPageIndex() const {
    if (!pageControl_) return -1;
    auto& p = pageControl_->pages_;
    return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

TPageControl::~TPageControl() {
    Destroying();
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
    pages_.clear();
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    page->pageControl_ = this;
    page->SetParent(this);
    page->SetAlign(alClient);
    if (!active_) SetActivePage(page);
    else page->SetVisible(false);
}

void TPageControl::RemovePage(TTabSheet* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    page->pageControl_ = nullptr;
    if (active_ == page) active_ = nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->pageControl_ != this) throw EInvalidOperation(u"The page belongs to another page control");
    active_ = page;
    for (TTabSheet* p : pages_) p->SetVisible(p == page);
    OnChange(this);
}

int TPageControl::GetActivePageIndex() const { return active_ ? active_->GetPageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr);
}

void TPageControl::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "choose" && verb != "set") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    for (TTabSheet* p : pages_) {
        if (p->GetTabVisible() && (p->GetCaption().CompareIC(value) == 0 || p->GetName().CompareIC(value) == 0)) {
            SetActivePage(p);
            return;
        }
    }
    int n = value.ToIntDef(-1);
    if (n >= 0 && n < PageCount()) {
        SetActivePageIndex(n);
        return;
    }
    throw EInvalidOperation(u"control " + GetName() + u" has no page \"" + value + u"\"");
}

UnicodeString TPageControl::Describe() const {
    UnicodeString r = GetName() + u":";
    for (TTabSheet* p : pages_)
        if (p->GetTabVisible()) r += (p == active_ ? u" [" : u" ") + p->GetCaption() + (p == active_ ? u"]" : u"");
    return r;
}

TTreeNode::~TTreeNode() {
    for (TTreeNode* c : children_) delete c;
}

int TTreeNode::GetLevel() const {
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

UnicodeString TTreeNode::Path() const { return parent_ ? parent_->Path() + u"\\" + text_ : text_; }

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const UnicodeString& text) {
    auto* n = new TTreeNode(parent, text);
    (parent ? parent->children_ : roots_).push_back(n);
    return n;
}

void TTreeView::Delete(TTreeNode* node) {
    if (!node) return;
    for (const TTreeNode* s = selected_; s; s = s->parent_)
        if (s == node) selected_ = nullptr;
    auto& list = node->parent_ ? node->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
    delete node;
}

void TTreeView::Clear() {
    selected_ = nullptr;
    for (TTreeNode* n : roots_) delete n;
    roots_.clear();
}

int TTreeView::NodeCount() const {
    std::function<int(const std::vector<TTreeNode*>&)> count = [&](const std::vector<TTreeNode*>& v) {
        int n = 0;
        for (const TTreeNode* c : v) n += 1 + count(c->children_);
        return n;
    };
    return count(roots_);
}

TTreeNode* TTreeView::FindNode(const UnicodeString& path) const {
    const std::vector<TTreeNode*>* level = &roots_;
    TTreeNode* found = nullptr;
    int start = 1;
    for (;;) {
        int sep = path.Pos(u"\\", start);
        UnicodeString step = sep ? path.SubString(start, sep - start) : path.SubString(start, path.Length() - start + 1);
        found = nullptr;
        for (TTreeNode* n : *level)
            if (n->text_.CompareIC(step) == 0) found = n;
        if (!found || !sep) return found;
        level = &found->children_;
        start = sep + 1;
    }
}

void TTreeView::SetSelected(TTreeNode* node) {
    selected_ = node;
    OnChange(this);
}

void TTreeView::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (verb != "choose" && verb != "set") RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    TTreeNode* n = FindNode(value);
    if (!n) throw EInvalidOperation(u"control " + GetName() + u" has no node \"" + value + u"\"");
    SetSelected(n);
}

UnicodeString TTreeView::Describe() const {
    UnicodeString r = GetName() + u":";
    std::function<void(const std::vector<TTreeNode*>&)> walk = [&](const std::vector<TTreeNode*>& v) {
        for (const TTreeNode* n : v) {
            r += u"\n    " + UnicodeString::StringOfChar(u' ', 2 * n->GetLevel()) + (n == selected_ ? u"> " : u"  ") + n->GetText();
            walk(n->children_);
        }
    };
    walk(roots_);
    return r;
}

namespace {
const bool kPageProps =
    (Published<TTabSheet>()
         .Prop("Caption", &TTabSheet::GetCaption, &TTabSheet::SetCaption, "TCaption")
         .Prop("TabVisible", &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible)
         .Prop("PageControl", &TTabSheet::GetPageControl, &TTabSheet::SetPageControl),
     true) &&
    (Published<TPageControl>()
         .Prop("ActivePage", &TPageControl::GetActivePage, &TPageControl::SetActivePage)
         .Event("OnChange", "TNotifyEvent", &TPageControl::OnChange),
     true) &&
    (Published<TTreeView>().Event("OnChange", "TNotifyEvent", &TTreeView::OnChange), true);
}  // namespace

void TPageControl::ShowControl(TControl* control) {
    auto* page = dynamic_cast<TTabSheet*>(control);
    if (page && page->GetPageControl() == this) SetActivePage(page);
}
