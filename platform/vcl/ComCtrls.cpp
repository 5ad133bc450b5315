/*
 * Implements a progress bar, a page control with its tab sheets, and a tree view. Sheets and page
 * control point to each other, and InsertPage and RemovePage keep both sides matching. The tree
 * keeps no layout: rows, rectangles and hit tests are worked out from ShownNodes on each call, so
 * they follow the nodes' current Expanded flags. DriverAction finds a page or node from text and
 * then goes through the same selection or click methods as other callers, so the events run too.
 * Describe gives a control's state as text.
 */
#include "platform/vcl/ComCtrls.h"

#include <string>

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBoundsRaw(0, 0, 150, 17); }

// The limit set last wins and pushes the other along: with 0 to 100, a Min of 200 makes Max 200 as
// well. Setting the position again then clamps it to the new range, here to 200.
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
    // Multiplies in 64 bits, since the distance times 20 can exceed an int. Position 45 of 0 to
    // 100 fills 45 * 20 / 100 = 9 cells; an empty range fills none instead of dividing by zero.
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
#include "platform/vcl/SysUtils.h"

// Takes the sheet out of the page list, so that the page control keeps no pointer to a deleted
// sheet.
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
    // Sheets destroyed after this point find no page control and so don't call RemovePage on a
    // dead object. The sheets themselves are not deleted here.
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
    pages_.clear();
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    // Has to be set before SetActivePage below, which raises an error for a page whose page
    // control is another one.
    page->pageControl_ = this;
    page->SetParent(this);
    page->SetAlign(alClient);
    // With no active page, the new one becomes active and OnChange runs; otherwise it starts
    // hidden.
    if (!active_) SetActivePage(page);
    else page->SetVisible(false);
}

void TPageControl::RemovePage(TTabSheet* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    page->pageControl_ = nullptr;
    // No other page takes over and OnChange does not run. The next page inserted becomes active,
    // as active_ is null.
    if (active_ == page) active_ = nullptr;
}

// Null is allowed and hides all pages. OnChange runs even when the page was already active.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->pageControl_ != this) throw EInvalidOperation(u"The page belongs to another page control");
    active_ = page;
    for (TTabSheet* p : pages_) p->SetVisible(p == page);
    OnChange(this);
}

int TPageControl::GetActivePageIndex() const { return active_ ? active_->GetPageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
    // An index outside the list, such as the -1 that GetActivePageIndex gives for no page, clears
    // the active page instead of raising an error.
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
    // Reached only when no visible tab matched by caption or name, so a page captioned "2" wins
    // over the page at index 2. Text that is no number becomes -1 and ends in the error below.
    int n = value.ToIntDef(-1);
    if (n >= 0 && n < PageCount()) {
        SetActivePageIndex(n);
        return;
    }
    throw EInvalidOperation(u"control " + GetName() + u" has no page \"" + value + u"\"");
}

UnicodeString TPageControl::Describe() const {
    UnicodeString r = GetName() + u":";
    bool first = true;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        TTabSheet* p = pages_[static_cast<size_t>(i)];
        if (!p->GetTabVisible()) continue;
        // The number is the place in pages_ with hidden pages counted, so it is the index that
        // SetActivePageIndex takes.
        r += NumberedItem(i, p == active_ ? u"[" + p->GetCaption() + u"]" : p->GetCaption(), first);
        first = false;
    }
    return r;
}

// A node owns its whole subtree. It does not leave its parent's list here; TTreeView::Delete does
// that before deleting it.
TTreeNode::~TTreeNode() {
    for (TTreeNode* c : children_) delete c;
}

int TTreeNode::GetLevel() const {
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

UnicodeString TTreeNode::Path() const { return parent_ ? parent_->Path() + u"\\" + text_ : text_; }

// The binary search needs siblings already in order, which is why SetSortType sorts the existing
// nodes at once. Equal texts keep the order they were added in, as with the stable sort in
// AlphaSort.
void TTreeView::Place(std::vector<TTreeNode*>& siblings, TTreeNode* node) {
    if (sortType_ != stText && sortType_ != stBoth) {
        siblings.push_back(node);
        return;
    }
    // After the siblings whose texts sort before it or equal it.
    auto at = std::upper_bound(siblings.begin(), siblings.end(), node, [](const TTreeNode* a, const TTreeNode* b) {
        return AnsiCompareStr(a->text_, b->text_) < 0;
    });
    siblings.insert(at, node);
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const UnicodeString& text) {
    auto* n = new TTreeNode(parent, text);
    Place(parent ? parent->children_ : roots_, n);
    return n;
}

void TTreeView::SetSortType(TSortType v) {
    sortType_ = v;
    AlphaSort();
}

void TTreeView::AlphaSort() {
    if (sortType_ != stText && sortType_ != stBoth) return;
    std::function<void(std::vector<TTreeNode*>&)> sort = [&](std::vector<TTreeNode*>& v) {
        std::stable_sort(v.begin(), v.end(),
                         [](const TTreeNode* a, const TTreeNode* b) { return AnsiCompareStr(a->text_, b->text_) < 0; });
        for (TTreeNode* n : v) sort(n->children_);
    };
    sort(roots_);
}

void TTreeView::Delete(TTreeNode* node) {
    if (!node) return;
    // Walks up from the selected node: if the deleted node is that node or one of its ancestors,
    // the selection would point to freed memory.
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

// Each parent comes before its children, collapsed branches included.
std::vector<TTreeNode*> TTreeView::AllNodes() const {
    std::vector<TTreeNode*> out;
    std::function<void(const std::vector<TTreeNode*>&)> walk = [&](const std::vector<TTreeNode*>& v) {
        for (TTreeNode* n : v) {
            out.push_back(n);
            walk(n->children_);
        }
    };
    walk(roots_);
    return out;
}

int TTreeView::NodeCount() const { return static_cast<int>(AllNodes().size()); }

// Like AllNodes but without the children of collapsed nodes, so a node's place in the result is
// its row on screen.
std::vector<TTreeNode*> TTreeView::ShownNodes() const {
    std::vector<TTreeNode*> out;
    std::function<void(const std::vector<TTreeNode*>&)> walk = [&](const std::vector<TTreeNode*>& v) {
        for (TTreeNode* n : v) {
            out.push_back(n);
            if (n->Expanded) walk(n->children_);
        }
    };
    walk(roots_);
    return out;
}

// Takes one step per level. For "A\B" the separator is at 2, giving "A"; the search resumes at 3,
// finds no separator and takes the rest, "B". Among siblings with equal texts the last one is
// found.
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

// Geometry.

int TTreeView::RowOf(const TTreeNode* node) const {
    // A node under a collapsed ancestor is not among the shown ones and gives -1, which the
    // rectangle methods answer with an empty rectangle.
    std::vector<TTreeNode*> shown = ShownNodes();
    auto it = std::find(shown.begin(), shown.end(), node);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
}

// The extra indent leaves room for the expand button, so even a root's content starts one indent
// in.
int TTreeView::ContentLeft(const TTreeNode* node) const { return (node->GetLevel() + 1) * indent_; }

TRect TTreeView::StateIconRect(const TTreeNode* node) const {
    int row = RowOf(node);
    if (row < 0 || !CheckBoxes) return TRect{};
    return Bounds(ContentLeft(node), row * kItemHeight, kStateWidth, kItemHeight);
}

TRect TTreeView::LabelRect(const TTreeNode* node) const {
    int row = RowOf(node);
    if (row < 0) return TRect{};
    int left = ContentLeft(node) + (CheckBoxes ? kStateWidth : 0) + (Images.empty() ? 0 : Images.front().width);
    // An empty text still counts as one character wide, so its label can be hit.
    return Bounds(left, row * kItemHeight, std::max(1, node->text_.Length()) * kCharWidth, kItemHeight);
}

THitTest TTreeView::GetHitTestAt(int x, int y) const {
    // Negative values have to go first: the division below rounds toward zero and would put a y of
    // -1 in row 0.
    if (x < 0 || y < 0 || x >= GetClientWidth() || y >= GetClientHeight()) return htNowhere;
    std::vector<TTreeNode*> shown = ShownNodes();
    size_t row = static_cast<size_t>(y / kItemHeight);
    if (row >= shown.size()) return htNowhere;
    const TTreeNode* n = shown[row];
    int left = ContentLeft(n);
    // Tests the row from left to right, moving left past each part that is present. With an indent
    // of 10, a node at level 1 has left = 20: x below 10 is indent, 10 to 19 is the button if it
    // has children, and the check box, icon and label follow.
    if (x < left - indent_) return htOnIndent;
    if (x < left) return n->children_.empty() ? htOnIndent : htOnButton;
    if (CheckBoxes && x < (left += kStateWidth)) return htOnStateIcon;
    if (!Images.empty() && x < (left += Images.front().width)) return htOnIcon;
    if (x < LabelRect(n).Right) return htOnLabel;
    return htOnRight;
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const {
    THitTest hit = GetHitTestAt(x, y);
    // Without RowSelect, the empty space before and after a node's content does not count as the
    // node.
    if (hit == htNowhere || (!RowSelect && (hit == htOnIndent || hit == htOnRight))) return nullptr;
    return ShownNodes()[static_cast<size_t>(y / kItemHeight)];
}

void TTreeView::MouseMove(int x, int y, TShiftState shift) { OnMouseMove(this, shift, x, y); }

void TTreeView::ClickAt(int x, int y, TMouseButton button, TShiftState shift) {
    MouseMove(x, y, shift);
    // Hit and node are both taken before the click changes anything, since expanding or a handler
    // of OnChange can alter the rows.
    THitTest hit = GetHitTestAt(x, y);
    TTreeNode* node = GetNodeAt(x, y);
    if (node && hit == htOnButton) node->Expanded = !node->Expanded;
    if (node && button == mbLeft) {
        // State 2 is checked and 1 unchecked; a state other than 2 becomes checked.
        if (CheckBoxes && hit == htOnStateIcon) node->StateIndex = node->StateIndex == 2 ? 1 : 2;
        SetSelected(node);
    }
    OnMouseDown(this, button, shift, x, y);
    OnMouseUp(this, button, shift, x, y);
}

TTreeNode* TTreeView::NodeOf(const UnicodeString& path) const {
    TTreeNode* n = FindNode(path);
    if (!n) throw EInvalidOperation(u"control " + GetName() + u" has no node \"" + path + u"\"");
    // Its ancestors open, so that a user could reach it.
    for (TTreeNode* p = n->parent_; p; p = p->parent_) p->Expanded = true;
    return n;
}

void TTreeView::DriverAction(const std::string& verb, const UnicodeString& value) {
    bool box = verb == "check" || verb == "uncheck";
    if (verb != "choose" && verb != "set" && verb != "press" && !(box && CheckBoxes)) RaiseUnsupportedAction(this, verb);
    CheckEnabled(verb);
    const UnicodeString right = u"right:";
    bool rightButton = verb == "press" && value.Pos(right) == 1;
    // Cuts off the prefix: "right:A\B" is read from character 7 and leaves the path "A\B".
    TTreeNode* n = NodeOf(rightButton ? value.SubString(right.Length() + 1, value.Length() - right.Length()) : value);
    // Choosing only selects, without mouse events; the other verbs go through ClickAt.
    if (!box && verb != "press") {
        SetSelected(n);
        return;
    }
    int wanted = verb == "check" ? 2 : 1;
    // A click toggles, so a box already in the wanted state must not be clicked.
    if (box && n->StateIndex == wanted) return;
    TRect r = box ? StateIconRect(n) : LabelRect(n);
    ClickAt(r.Left + r.Width() / 2, r.Top + r.Height() / 2, rightButton ? mbRight : mbLeft);
    // The click runs event handlers, which can set the state back.
    if (box && n->StateIndex != wanted)
        throw EInvalidOperation(u"the check box of \"" + value + u"\" in " + GetName() + u" did not change");
}

UnicodeString TTreeView::Describe() const {
    UnicodeString r = GetName() + u":";
    for (const TTreeNode* n : AllNodes()) {
        UnicodeString box = n->StateIndex == 2 ? u"[x] " : n->StateIndex == 1 ? u"[ ] " : u"";
        UnicodeString image;
        // An index outside Images gives no mark.
        if (n->ImageIndex >= 0 && static_cast<size_t>(n->ImageIndex) < Images.size())
            image = Images[static_cast<size_t>(n->ImageIndex)].mark + u" ";
        r += u"\n    " + UnicodeString::StringOfChar(u' ', 2 * n->GetLevel()) + (n == selected_ ? u"> " : u"  ") + box +
             image + n->GetText();
    }
    return r;
}

namespace {
// The comma expressions exist to run the registrations during static initialization; the value
// itself is just true.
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
    // Checking the owner first means a control that is no page of this one is ignored, where
    // SetActivePage would raise an error.
    if (page && page->GetPageControl() == this) SetActivePage(page);
}
