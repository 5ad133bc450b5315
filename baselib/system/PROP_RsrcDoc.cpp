/*
 * Captures the filtered properties of a component and its children as a document, either whole or
 * as changes against an earlier snapshot. SetOriginalObjects takes the snapshot and SetChanges
 * compares the live state with it, so the snapshot has to come first.
 */
#include "baselib/system/PROP_RsrcDoc.h"

#include "baselib/system/PROP_Filter.h"
#include "baselib/system/Win_exception.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"

namespace PROP {

CRsrcDoc::CRsrcDoc(TComponent* component, ERsrcDocSetMode mode) : CComponentDoc(component) { RunMode(mode); }

CRsrcDoc::CRsrcDoc(TComponent* component, bool setOriginals) : CComponentDoc(component) {
    if (setOriginals) SetOriginalObjects();
}

CRsrcDoc::~CRsrcDoc() { delete mOriginals; }

void CRsrcDoc::RunMode(ERsrcDocSetMode mode) {
    if (mode == kRsrcDocSetCurrent) {
        SetCurrent();
    } else if (mode == kRsrcDocSetOriginals) {
        SetOriginalObjects();
    }
}

void CRsrcDoc::GetFilter(CFilter& filter) const {
    filter.Clear();
    for (const char16_t* name : {u"Caption", u"Text", u"Hint", u"Hints", u"Items", u"Lines", u"Filter", u"Left", u"Top",
                                 u"Width", u"Height", u"Visible", u"TabVisible", u"ShortCut", u"Properties",
                                 u"ColumnsCaptions", u"ButtonHeight", u"ButtonWidth"})
        filter.mValidProperties->Add(name);
    filter.mFormExcludedProperties->Add(u"Visible");
    filter.mItemProperties->Add(u"Caption");
    filter.mItemProperties->Add(u"Text");
}

void CRsrcDoc::SetOriginalObjects() {
    CFilter filter;
    GetFilter(filter);
    SetOriginalObjects(&filter);
}

void CRsrcDoc::SetOriginalObjects(const CFilter* filter) {
    if (mOriginals) {
        mOriginals->clear();
    } else {
        // Allocated once, then cleared and refilled; the destructor deletes it.
        mOriginals = new CObjects;
    }
    mOriginals->AddObjects(mComponent, filter);
    // A caller's filter may let Visible through for the component itself. Once it is gone from the
    // snapshot, SetChanges cannot report it.
    if (CObject* own = mOriginals->Find(mComponent)) own->DeleteProperty(u"Visible");
}

void CRsrcDoc::GetCurrentObjects(CObjects& out) const {
    out.clear();
    CFilter filter;
    GetFilter(filter);
    out.AddObjects(mComponent, &filter);
}

void CRsrcDoc::SetCurrent() {
    mObjects->clear();
    GetCurrentObjects(*mObjects);
}

void CRsrcDoc::SetChanges() {
    mObjects->clear();
    // Without a snapshot the document stays empty, and DoWrite then deletes the file.
    if (!mOriginals) return;
    CObjects current;
    GetCurrentObjects(current);
    // The result holds current values: Width 100 in the snapshot and 120 now gives 120.
    mOriginals->GetDifferenceOf(current, *mObjects);
}

void CRsrcDoc::DoWrite(const UnicodeString& fileName) {
    // A file that was not there to delete is no error.
    if (!mObjects->empty()) {
        CDocument::DoWrite(fileName);
        return;
    }
    // A file that stays after a failed delete would apply stale values again.
    if (!DeleteFileW(fileName.c_str()) && FileExists(fileName)) WIN::ThrowLastError();
}

void CRsrcDoc::DoRead(const UnicodeString& fileName) { CDocument::DoRead(fileName); }

// The mode runs in this body because during the base constructor GetFilter would still be the
// CRsrcDoc version.
CRsrcDoc_OnlyText::CRsrcDoc_OnlyText(TComponent* component, ERsrcDocSetMode mode) : CRsrcDoc(component) {
    RunMode(mode);
}

// Names no item properties, so collections are not captured.
void CRsrcDoc_OnlyText::GetFilter(CFilter& filter) const {
    filter.Clear();
    for (const char16_t* name : {u"Caption", u"Text", u"Hint", u"Hints", u"Items", u"Lines", u"Filter"})
        filter.mValidProperties->Add(name);
}

}  // namespace PROP
