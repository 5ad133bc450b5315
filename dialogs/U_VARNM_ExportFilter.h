// The part of the collected installations that a partial export sends: the residual-current
// devices with everything that carries them (mode 0, shown for confirmation), or the nodes the
// user leaves checked in the whole tree (mode 1). The element list changes only on OK.
#pragma once

#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "xml/VARN_M_CompleteXMLObject.h"

namespace VARN_M {
// One tree node and the element it shows.
struct CNode {
    TTreeNode* node = nullptr;
    CStr_DBBase* element = nullptr;
};
using CNodeList = std::vector<CNode>;
}  // namespace VARN_M

class TTDLG_ExportFilter : public TForm {
    ZENTA_CLASS(TTDLG_ExportFilter, TForm)
public:
    explicit TTDLG_ExportFilter(TComponent* owner = nullptr);

    TTreeView* TreeView;
    TPanel* Panel1;
    TLabel* fLabel;
    TButton* fB_OK;
    TButton* fB_Cancel;
    TPanel* Panel2;
    TImage* fImage_Green;
    TImage* fImage_Red;
    TLabel* fL_Green;
    TLabel* fL_Red;
    // The node images: 0 a node that follows, 1 one that the user switches.
    std::vector<TTreeImage> ImageList;

    // True on OK; the database object then holds only what is to be exported, in the order
    // the tree shows it (the elements taken out are freed). On any other close it is left as
    // it was.
    bool Execute(int mode, VARN_M::CDatabaseObject& db);
    void FillRcdTree(VARN_M::CDatabaseObject& db);
    void FillTree(VARN_M::CDatabaseObject& db);
    void PropagateCheck(TTreeNode* node);
    static bool ListContainsDbNo(const VARN_M::CNodeList& list, const AnsiString& dbno);
    VARN_M::CNode MakeNode(TTreeNode* node, VARN_M::CStr_DBBase* element);

    void ApplyChecks(VARN_M::CDatabaseObject& db);

    void OnMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void OnMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void FormResize(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    static UnicodeString Label(const VARN_M::CStr_DBBase& element, bool idWhenNoText);
    // The kept elements: in mode 0 in node order, in mode 1 the checked ones in display order.
    std::vector<VARN_M::CStr_DBBase*> Kept() const;
    // The database object keeps only these elements, in this order; the others are freed.
    static void Keep(VARN_M::CDatabaseObject& db, const std::vector<VARN_M::CStr_DBBase*>& kept);

    int mode_ = -1;
    VARN_M::CNodeList nodes_;
    TTreeNode* hotNode_ = nullptr;
    bool hotNodeExported_ = false;
};
