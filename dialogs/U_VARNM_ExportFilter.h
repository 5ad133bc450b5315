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
    TLabel* fL_Green;
    TLabel* fL_Red;

    // True on OK; the database object then holds only what is to be exported (the elements
    // taken out are freed). On any other close it is left as it was.
    bool Execute(int mode, VARN_M::CDatabaseObject& db);
    void FillRcdTree(VARN_M::CDatabaseObject& db);
    void FillTree(VARN_M::CDatabaseObject& db);
    void PropagateCheck(TTreeNode* node);
    static bool ListContainsDbNo(const VARN_M::CNodeList& list, const AnsiString& dbno);
    VARN_M::CNode MakeNode(TTreeNode* node, VARN_M::CStr_DBBase* element);

    void TreeViewCheckClick(TTreeNode* node, bool check);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);

private:
    static UnicodeString Label(const VARN_M::CStr_DBBase& element, bool idWhenNoText);
    // The kept elements in node order; in mode 1 only the checked ones.
    std::vector<VARN_M::CStr_DBBase*> Kept() const;

    int mode_ = -1;
    VARN_M::CNodeList nodes_;
};
