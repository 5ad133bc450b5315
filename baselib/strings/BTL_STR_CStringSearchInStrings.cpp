#include "baselib/strings/BTL_STR_CStringSearchInStrings.h"

#include "baselib/config/BTL_Ci18n.h"
#include "platform/vcl/SysUtils.h"
#include "baselib/forms/U_BTL_FindDLG.h"

namespace BTL {
namespace {

constexpr int kInformation = 64;  // information icon, OK button

}  // namespace

CStringSearchInStrings::CStringSearchInStrings(TStrings* strings) : strings_(strings) {}

CStringSearchInStrings::~CStringSearchInStrings() { delete dialog_; }

int CStringSearchInStrings::Execute() {
    if (!dialog_) dialog_ = new TFindDLG(nullptr);
    if (!dialog_->Execute()) return -1;
    findText_ = dialog_->getFindText();
    entireWord_ = dialog_->getEntireWord();
    matchCase_ = dialog_->getMatchCase();
    forward_ = dialog_->getForward();
    if (!matchCase_) findText_ = AnsiUpperCase(findText_);
    Prepare();
    return DoFind(false);
}

// The repeated search steps past the last hit, except when there is none (after a miss the
// search starts at the end it runs from) or when the start wrapped to the other end: then
// the line at that end has not been tested yet and is tested first.
int CStringSearchInStrings::Repeat() {
    if (!dialog_) return Execute();
    bool pastHit = current_ < 0 && lastFound_ >= 0;
    Prepare();
    return DoFind(pastHit && !wrapped_);
}

void CStringSearchInStrings::Prepare() {
    wrapped_ = false;
    if (current_ == -1) current_ = lastFound_;
    const int n = strings_->Count();
    if (current_ >= n) current_ = n - 1;
    if (current_ < 0) current_ = 0;
    if (n == 0) return;
    if (forward_ && current_ == n - 1) {
        current_ = 0;
        wrapped_ = true;
    } else if (!forward_ && current_ == 0) {
        current_ = n - 1;
        wrapped_ = true;
    }
}

int CStringSearchInStrings::DoFindDown(bool next) {
    if (next) ++current_;
    const int n = strings_->Count();
    for (int i = current_ < 0 ? 0 : current_; i < n; ++i)
        if (StringTest(strings_->Strings(i))) return i;
    return -1;
}

int CStringSearchInStrings::DoFindUp(bool next) {
    if (next) --current_;
    const int n = strings_->Count();
    for (int i = current_ >= n ? n - 1 : current_; i >= 0; --i)
        if (StringTest(strings_->Strings(i))) return i;
    return -1;
}

int CStringSearchInStrings::DoFind(bool next) {
    int found = forward_ ? DoFindDown(next) : DoFindUp(next);
    if (found < 0) ReportNotFound();
    lastFound_ = found;
    current_ = -1;
    return found;
}

bool CStringSearchInStrings::StringTest(const UnicodeString& line) const {
    UnicodeString text = matchCase_ ? line : AnsiUpperCase(line);
    return entireWord_ ? text == findText_ : text.Pos(findText_) != 0;
}

// The catalogue's text is checked against its one argument, so a translation with another
// placeholder cannot read past it.
void CStringSearchInStrings::ReportNotFound() const {
    Ci18nRep::MessageBox1_VASect(u"ids_BTL", u"kIDS_NotFound", kInformation, findText_);
}

}  // namespace BTL
