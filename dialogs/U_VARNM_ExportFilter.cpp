/*
 * Shows the elements of a database object as a tree and cuts the object down to what the user
 * confirms. Execute picks the fill by mode: 0 shows the residual-current devices with what stands
 * above them, 1 a tree with check boxes. Both fills record their nodes and elements in nodes_,
 * from which Kept works out what stays. In mode 1 the mouse handlers set the check state and
 * PropagateCheck spreads it. After OK, Keep frees all other elements, so a caller must not go on
 * using pointers to them.
 */
#include "dialogs/U_VARNM_ExportFilter.h"

#include <algorithm>
#include <set>

#include "dialogs/VARN_M_DialogHelp.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "dialogs/VARN_M_FormControls.h"
#include "platform/vcl/Bitmap.h"
#include "platform/win/Kernel32.h"

namespace texts = VARN_M::texts;

using VARN_M::CStr_DBBase;
using VARN_M::DialogText;

namespace {

// State indexes of a node's check box. Mode 0 does not set them, so they count in mode 1 only.
constexpr int kClear = 1, kChecked = 2;

// Gives 0 for a type without a text of its own; Label then leaves out the bracketed suffix.
int TypeText(int typeId) {
    switch (typeId) {
        case VARN_M::kCustomer: return texts::kCustomer;
        case VARN_M::kBuilding: return texts::kFacility;
        case VARN_M::kDistributionCabinet: return texts::kDistributionBoards;
        case VARN_M::kRcd: return texts::kRcdKind;
        case VARN_M::kCircuit: return texts::kCircuit;
        case VARN_M::kElectricalEquipment: return texts::kEquipment;
        default: return 0;
    }
}

// Decides the picture of a node in FillTree, and through it what a click may do: OnMouseDown tests
// the image index, not the type.
bool Switchable(const CStr_DBBase& element) {
    return element.typeId == VARN_M::kCustomer || element.typeId == VARN_M::kBuilding ||
           element.typeId == VARN_M::kDistributionCabinet;
}

// A picture of the library's bitmaps; its size as the bitmap has it.
TTreeImage Picture(const char16_t* resource, const char16_t* mark) {
    TBitmap bitmap;
    // The address of a constant in this code finds the module that contains it, so the bitmap
    // comes from the library's resources and not from those of the host program.
    bitmap.LoadFromResourceName(ModuleOfAddress(&kClear), resource);
    return TTreeImage{UnicodeString(u"res:") + resource, bitmap.GetWidth(), bitmap.GetHeight(), mark};
}

// Lets the wait label and changed boxes be painted while a handler is still running; does nothing
// without an Application.
void PumpMessages() {
    if (Application) Application->ProcessMessages();
}

// Every node below the node, breadth-first.
std::vector<TTreeNode*> Below(TTreeNode* node) {
    std::vector<TTreeNode*> out;
    // The result doubles as the work queue: i = 0 expands the node itself, i = n the n-th entry
    // found. With children A and B, and C under A, the list grows to A, B, then C, and the loop
    // ends at i = 4. The node itself is not in the result.
    for (size_t i = 0; i <= out.size(); ++i) {
        TTreeNode* from = i == 0 ? node : out[i - 1];
        for (int k = 0; k < from->Count(); ++k) out.push_back(from->Item(k));
    }
    return out;
}

}  // namespace

TTDLG_ExportFilter::TTDLG_ExportFilter(TComponent* owner) : TForm(owner) {
    SetName(u"TDLG_ExportFilter");
    SetCaption(DialogText(texts::kExportCaption));
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetClientWidth(519);
    SetClientHeight(653);
    // The positions matter: 0 is the picture of following elements, 1 that of switchable ones.
    // FillTree and OnMouseDown use the same numbers.
    ImageList = {Picture(u"BMP_EXPORT_FOLLOW", u"(.)"), Picture(u"BMP_EXPORT_SWITCH", u"(+)")};
    Panel2 = VARN_M::MakeComponent<TPanel>(this, this, u"Panel2");
    Panel2->SetAlign(alTop);
    Panel2->SetHeight(40);
    Panel2->SetCaption(UnicodeString());
    fImage_Green = VARN_M::MakeControl<TImage>(this, Panel2, u"fImage_Green", 8, 5, 12, 12);
    fImage_Red = VARN_M::MakeControl<TImage>(this, Panel2, u"fImage_Red", 8, 23, 12, 12);
    for (auto [image, index] : {std::pair{fImage_Green, 1}, std::pair{fImage_Red, 0}}) {
        const TTreeImage& picture = ImageList[static_cast<size_t>(index)];
        image->SetPicture(picture.picture, picture.width, picture.height);
        // The legend stays hidden until Execute shows what its mode needs.
        image->SetVisible(false);
    }
    fL_Green = VARN_M::MakeControl<TLabel>(this, Panel2, u"fL_Green", 24, 4, 300, 15);
    fL_Green->SetCaption(DialogText(texts::kSwitchableObjects));
    fL_Green->SetVisible(false);
    fL_Red = VARN_M::MakeControl<TLabel>(this, Panel2, u"fL_Red", 24, 22, 300, 15);
    fL_Red->SetCaption(DialogText(texts::kFollowingObjects));
    fL_Red->SetVisible(false);
    Panel1 = VARN_M::MakeComponent<TPanel>(this, this, u"Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(41);
    Panel1->SetCaption(UnicodeString());
    fLabel = VARN_M::MakeControl<TLabel>(this, Panel1, u"fLabel", 8, 12, 250, 15);
    fLabel->SetCaption(DialogText(texts::kPleaseWait));
    fLabel->SetVisible(false);
    fB_OK = VARN_M::MakeControl<TButton>(this, Panel1, u"fB_OK", 346, 8, 80, 25);
    fB_OK->SetCaption(DialogText(texts::kOk));
    fB_OK->SetModalResult(mrOk);
    fB_OK->SetDefault(true);
    fB_Cancel = VARN_M::MakeControl<TButton>(this, Panel1, u"fB_Cancel", 432, 8, 80, 25);
    fB_Cancel->SetCaption(DialogText(texts::kCancel));
    fB_Cancel->SetModalResult(mrCancel);
    fB_Cancel->SetCancel(true);
    TreeView = VARN_M::MakeComponent<TTreeView>(this, this, u"TreeView");
    TreeView->SetAlign(alClient);
    TreeView->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    TreeView->ReadOnly = true;
    TreeView->RowSelect = true;
    TreeView->HotTrack = true;
    TreeView->MultiSelect = true;
    TreeView->HideSelection = false;
    TreeView->SetIndent(19);
    // Siblings are sorted by their text, so the tree's order can differ from the order in which
    // the nodes were added.
    TreeView->SetSortType(stText);
    TreeView->OnMouseDown = TMouseEvent(this, &TTDLG_ExportFilter::OnMouseDown);
    TreeView->OnMouseMove = TClosure<TObject*, TShiftState, int, int>(this, &TTDLG_ExportFilter::OnMouseMove);
    OnResize = TNotifyEvent(this, &TTDLG_ExportFilter::FormResize);
    OnKeyDown = TKeyEvent(this, &TTDLG_ExportFilter::FormKeyDown);
}

// For a cabinet with an empty text and id "7" this gives "7" and the bracketed type text when
// idWhenNoText is set, otherwise only the suffix after an empty text.
UnicodeString TTDLG_ExportFilter::Label(const CStr_DBBase& element, bool idWhenNoText) {
    UnicodeString text(element.txt.IsEmpty() && idWhenNoText ? element.id : element.txt);
    int suffix = TypeText(element.typeId);
    return suffix ? text + u" [" + DialogText(suffix) + u"]" : text;
}

bool TTDLG_ExportFilter::ListContainsDbNo(const VARN_M::CNodeList& list, const AnsiString& dbno) {
    return std::any_of(list.begin(), list.end(), [&](const VARN_M::CNode& n) { return n.element->dbno == dbno; });
}

// Ties node and element together both ways: Data leads from node to element for PropagateCheck,
// nodes_ serves Kept. A node added without this call would be skipped by Kept and its element
// freed by Keep.
VARN_M::CNode TTDLG_ExportFilter::MakeNode(TTreeNode* node, CStr_DBBase* element) {
    VARN_M::CNode n{node, element};
    node->Data = element;
    nodes_.push_back(n);
    return n;
}

// Works in two passes: first it collects the devices and their ancestors in chain, then it builds
// the tree from the customers downwards. A chain that does not end in a customer gets no nodes.
void TTDLG_ExportFilter::FillRcdTree(VARN_M::CDatabaseObject& db) {
    nodes_.clear();
    TreeView->Clear();
    // The devices and everything above them, each once. A parent outside the list ends a walk.
    std::set<const CStr_DBBase*> chain;
    for (CStr_DBBase* element : db.ObjectList) {
        // Elements written as kRcm share the type of the devices but do not start a chain.
        if (!element || element->typeId != VARN_M::kRcd || element->writeKind == VARN_M::kRcm) continue;
        // An element already in chain ends the walk, as its ancestors were dealt with when it was
        // added. Two devices in one cabinet therefore climb from that cabinet only once.
        for (CStr_DBBase* e = element; e && !chain.count(e); e = e->parent) {
            if (std::find(db.ObjectList.begin(), db.ObjectList.end(), e) == db.ObjectList.end()) break;
            chain.insert(e);
        }
    }
    for (CStr_DBBase* element : db.ObjectList)
        if (element && chain.count(element) && !element->parent && element->typeId == VARN_M::kCustomer)
            MakeNode(TreeView->AddChild(nullptr, Label(*element, false)), element);
    // nodes_ grows while it is walked, so each new node is later searched for children of its own;
    // this gives the level-by-level order that Kept relies on in mode 0.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // A copy, not a reference: MakeNode appends to nodes_ and may move its storage during the
        // inner loop.
        VARN_M::CNode entry = nodes_[i];
        for (CStr_DBBase* element : db.ObjectList)
            if (element && chain.count(element) && element->parent == entry.element)
                MakeNode(TreeView->AddChild(entry.node, Label(*element, true)), element);
    }
    // Done last, when the children exist; a node without children has nothing to expand.
    for (const VARN_M::CNode& n : nodes_) n.node->Expanded = true;
}

// A single pass over the list, so a parent has to stand before its children: an element whose
// parent has no node yet gets none itself.
void TTDLG_ExportFilter::FillTree(VARN_M::CDatabaseObject& db) {
    nodes_.clear();
    TreeView->Clear();
    for (CStr_DBBase* element : db.ObjectList) {
        if (!element) continue;
        if (!element->parent) {
            // The first element without a parent becomes a root whatever its type, and shows its
            // id if it has no text. Later ones become roots only if they are customers.
            if (nodes_.empty() || element->typeId == VARN_M::kCustomer)
                MakeNode(TreeView->AddChild(nullptr, Label(*element, nodes_.empty())), element);
            continue;
        }
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].element != element->parent) continue;
            MakeNode(TreeView->AddChild(nodes_[i].node, Label(*element, true)), element);
            break;
        }
    }
    for (const VARN_M::CNode& n : nodes_) {
        n.node->StateIndex = kChecked;
        n.node->Expanded = true;
        // Image 1 marks what the user may switch, 0 what follows its parent.
        n.node->ImageIndex = n.node->SelectedIndex = Switchable(*n.element) ? 1 : 0;
    }
}

// Gives the whole branch the state of the node, then switches on the ancestors where needed. The
// caller must have set the node's new state before.
void TTDLG_ExportFilter::PropagateCheck(TTreeNode* node) {
    fLabel->GetFont()->SetColor(clRed);
    fLabel->SetVisible(true);
    TreeView->SetCursor(crHourGlass);
    PumpMessages();
    int state = node->StateIndex;
    for (TTreeNode* below : Below(node)) {
        below->StateIndex = state;
        PumpMessages();
    }
    auto* element = static_cast<CStr_DBBase*>(node->Data);
    // Switching a cabinet or a building on switches on what carries it; switching one off
    // leaves its ancestors as they are.
    if (state == kChecked && element && element->typeId != VARN_M::kCustomer && node->GetParent() &&
        node->GetParent()->StateIndex == kClear)
        for (TTreeNode* up = node->GetParent(); up; up = up->GetParent()) {
            // Climbs to the root but touches no siblings: switching on one cabinet under a cleared
            // customer checks its building and the customer, while the building's other cabinets
            // stay clear.
            up->StateIndex = kChecked;
            PumpMessages();
        }
    fLabel->SetVisible(false);
    TreeView->SetCursor(crDefault);
    PumpMessages();
}

void TTDLG_ExportFilter::OnMouseMove(TObject*, TShiftState, int x, int y) {
    if (TTreeNode* node = TreeView->GetNodeAt(x, y)) {
        // Remembers the state from before a click, because the tree may switch the box itself
        // before OnMouseDown runs. Off all nodes the last values stay.
        hotNode_ = node;
        hotNodeExported_ = node->StateIndex != kClear;
    }
}

void TTDLG_ExportFilter::OnMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    TTreeNode* node = TreeView->GetNodeAt(x, y);
    if (!node) return;
    // The tree's own switch of the box is taken back: the state is this dialog's to set.
    if (mode_ == 1) node->StateIndex = hotNodeExported_ ? kChecked : kClear;
    TreeView->SetSelected(node);
    // Only customers, buildings and cabinets are switched; the rest follows them.
    if (mode_ != 1 || node != hotNode_ || node->ImageIndex != 1) return;
    if (button == mbLeft) {
        // Set from the remembered state and not from the node's present one: exported before the
        // click means clear after it.
        node->StateIndex = hotNodeExported_ ? kClear : kChecked;
        PropagateCheck(node);
        // Keeps the remembered state in step, so that a second click without a mouse move in
        // between switches back.
        hotNodeExported_ = node->StateIndex != kClear;
    } else {
        // Any button but the left one only checks this node; its branch and its ancestors are not
        // touched.
        node->StateIndex = kChecked;
    }
    PumpMessages();
}

void TTDLG_ExportFilter::ApplyChecks(VARN_M::CDatabaseObject& db) { Keep(db, Kept()); }

// Only reads the tree and nodes_; nothing is freed until Keep gets the result.
std::vector<CStr_DBBase*> TTDLG_ExportFilter::Kept() const {
    std::vector<CStr_DBBase*> kept;
    std::set<const CStr_DBBase*> in;
    // Mode 0 in the order of the fill (customers, then level by level), mode 1 as the tree
    // shows its nodes; parents stand before their children, and an element whose parent is
    // not kept stays out too, as the instrument could not place it.
    std::vector<TTreeNode*> order;
    if (mode_ == 1) order = TreeView->AllNodes();
    else
        for (const VARN_M::CNode& n : nodes_) order.push_back(n.node);
    for (TTreeNode* node : order) {
        auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const VARN_M::CNode& n) { return n.node == node; });
        // Only nodes recorded by MakeNode lead to an element.
        if (it == nodes_.end()) continue;
        if (mode_ == 1 && node->StateIndex == kClear) continue;
        // A checked circuit under a cleared cabinet is left out here, because the cabinet never
        // got into the set. This works only while parents come before their children in order.
        if (it->element->parent && !in.count(it->element->parent)) continue;
        kept.push_back(it->element);
        in.insert(it->element);
    }
    return kept;
}

// Runs the fill before showing the form. On cancel the database object is as it was, since the
// fills only read it.
bool TTDLG_ExportFilter::Execute(int mode, VARN_M::CDatabaseObject& db) {
    mode_ = mode;
    if (mode == 0) {
        // Mode 0 has no check boxes; the green label serves as its heading and is widened from 300
        // to 450.
        fL_Green->SetWidth(450);
        fL_Green->SetCaption(DialogText(texts::kRcdsWithTheirBoards));
        fL_Green->SetVisible(true);
        FillRcdTree(db);
    } else if (mode == 1) {
        for (TControl* legend : std::initializer_list<TControl*>{fImage_Green, fImage_Red, fL_Green, fL_Red})
            legend->SetVisible(true);
        TreeView->Images = ImageList;
        TreeView->CheckBoxes = true;
        FillTree(db);
    }
    if (ShowModal() != mrOk) return false;
    if (mode == 1) ApplyChecks(db);
    else Keep(db, Kept());
    return true;
}

// kept must come from Kept before any element is freed, as Kept reads the elements and their
// parents. Its order becomes the new order of the list.
void TTDLG_ExportFilter::Keep(VARN_M::CDatabaseObject& db, const std::vector<CStr_DBBase*>& kept) {
    std::set<const CStr_DBBase*> keep(kept.begin(), kept.end());
    // The database object owns its elements: those taken out are freed here.
    for (CStr_DBBase*& element : db.ObjectList)
        if (element && !keep.count(element)) {
            delete element;
            // Cleared so that the list holds no freed pointer until it is replaced below; the
            // replacement also drops the empty entries.
            element = nullptr;
        }
    db.ObjectList = kept;
    // Emptied so that no entry can lead to an element freed above.
    db.GuidIndex.clear();
}

// A width of 415 no longer passes the test, so a resize event caused by SetWidth changes nothing
// more.
void TTDLG_ExportFilter::FormResize(TObject*) {
    // The form is never narrower than its buttons and legend need.
    if (GetWidth() < 415) SetWidth(415);
}

void TTDLG_ExportFilter::FormKeyDown(TObject*, WORD& key, TShiftState) { VARN_M::HelpKey(key); }
