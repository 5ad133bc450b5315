// Resource documents: a component document that keeps the values its component had when they
// were taken (the originals) and records only what differs from them; with nothing differing it
// deletes its file.
#pragma once

#include "baselib/system/PROP_Document.h"

namespace PROP {

// What a resource document does on construction.
enum ERsrcDocSetMode {
    kRsrcDocSetNothing = 0,
    kRsrcDocSetCurrent = 1,    // the current values become its objects
    kRsrcDocSetOriginals = 2,  // the current values become its mOriginals
};

class CRsrcDoc : public CComponentDoc {
public:
    CRsrcDoc(TComponent* component, ERsrcDocSetMode mode);
    CRsrcDoc(TComponent* component, bool setOriginals);
    ~CRsrcDoc() override;

    // The layout and text filter.
    virtual void GetFilter(CFilter& filter) const;
    void SetOriginalObjects();
    void SetOriginalObjects(const CFilter* filter);
    void GetCurrentObjects(CObjects& out) const;
    void SetCurrent();
    // The objects become what changed since the mOriginals were taken, with the current values.
    void SetChanges();
    // With no objects the file is deleted (a missing file is no error); otherwise written.
    void DoWrite(const UnicodeString& fileName) override;
    void DoRead(const UnicodeString& fileName) override;

    CObjects* mOriginals = nullptr;

protected:
    // Constructed without mode work, for a derived class whose filter must apply.
    explicit CRsrcDoc(TComponent* component) : CComponentDoc(component) {}
    void RunMode(ERsrcDocSetMode mode);
};

class CRsrcDoc_OnlyText : public CRsrcDoc {
public:
    CRsrcDoc_OnlyText(TComponent* component, ERsrcDocSetMode mode);
    // The text filter.
    void GetFilter(CFilter& filter) const override;
};

}  // namespace PROP
