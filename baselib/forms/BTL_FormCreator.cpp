/*
 * Creates a form on first demand, shows it modally and frees it with the creator when owned,
 * reaching the form variable through Get and Set.
 */
#include "baselib/forms/BTL_FormCreator.h"

#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/U_btl_waitfordatasplashdlg.h"

namespace BTL {

AAuto_FormCreator::AAuto_FormCreator(TComponent*& form, bool waitSplash, bool owns)
    : formVar_(&form), waitSplash_(waitSplash), owns_(owns) {}

AAuto_FormCreator::~AAuto_FormCreator() {
    // A typed creator has no formVar_ and has already called Release; its Get override can no
    // longer be reached from here.
    if (formVar_) Release();
}

void AAuto_FormCreator::Release() {
    if (released_) return;
    released_ = true;
    if (owns_) Free();
}

void AAuto_FormCreator::Free() {
    TComponent* form = Get();
    if (!form) return;
    // The variable is emptied first, so code run by the form's destructor no longer finds the form
    // there.
    Set(nullptr);
    delete form;
}

void AAuto_FormCreator::CreateForm(bool waitSplash) {
    if (Get()) return;
    CWaitForDataSplash splash(waitSplash);
    CHourGlassCursor cursor(true);
    // A library whose application has no main form owns every form it makes.
    if (!owns_ && (!Application || !Application->GetMainForm())) owns_ = true;
    DoCreateForm(owns_);
}

int AAuto_FormCreator::ShowModal(TForm* parent) {
    CreateForm();
    CHideForm hide(parent, false);
    if (auto* form = dynamic_cast<TForm*>(Get())) return form->ShowModal();
    return 0;
}

}  // namespace BTL
