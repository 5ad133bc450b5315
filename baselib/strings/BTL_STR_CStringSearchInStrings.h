// Find and find-again over the lines of a platform string list (the lines of a memo or list
// box): the text and options come from the library's find dialog, the search runs down or up
// from the current line, wraps around at the ends and reports a miss in a message box.
#pragma once

#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

class TFindDLG;

namespace BTL {

class CStringSearchInStrings {
public:
    // The strings are not owned and must outlive the search.
    explicit CStringSearchInStrings(TStrings* strings);
    ~CStringSearchInStrings();
    CStringSearchInStrings(const CStringSearchInStrings&) = delete;
    CStringSearchInStrings& operator=(const CStringSearchInStrings&) = delete;

    // Asks for text and options, then searches from the last hit (or line 0); the line found,
    // -1 when cancelled or not found.
    int Execute();
    // Searches again with the same text and options, starting past the last hit; as Execute
    // while no dialog was shown.
    int Repeat();
    // Normalises the start line into the list, wrapping at the end the search runs towards.
    void Prepare();
    // The search in the chosen direction; a miss shows the not-found message.
    int DoFind(bool next);
    int DoFindDown(bool next);
    int DoFindUp(bool next);
    bool StringTest(const UnicodeString& line) const;

    const UnicodeString& getFindText() const { return findText_; }
    bool getEntireWord() const { return entireWord_; }
    bool getMatchCase() const { return matchCase_; }
    bool getForward() const { return forward_; }
    int getCurrent() const { return current_; }
    int getLastFound() const { return lastFound_; }
    TFindDLG* getDialog() const { return dialog_; }

private:
    void ReportNotFound() const;

    TStrings* strings_;
    TFindDLG* dialog_ = nullptr;
    UnicodeString findText_;  // upper-cased when case is ignored
    bool entireWord_ = true;
    bool matchCase_ = true;
    bool forward_ = true;
    int current_ = -1;
    int lastFound_ = -1;
    bool wrapped_ = false;  // Prepare moved the start to the other end
};

}  // namespace BTL
