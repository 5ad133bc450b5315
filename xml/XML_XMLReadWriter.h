// Instrument XML text to the flat node list and back: the working part of the hidden reader and
// writer form (XML_DLG_XMLReadWriter.h), which wraps it with its scratch file and diagnostic view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/msxml/MsXml.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/WinTypes.h"
#include "xml/XML_NodeModel.h"

namespace XML {

class CXMLReadWriter {
public:
    CXMLReadWriter() = default;
    CXMLReadWriter(const CXMLReadWriter&) = delete;
    CXMLReadWriter& operator=(const CXMLReadWriter&) = delete;

    // Parses the text as it stands (its declaration or byte-order mark names the encoding) and
    // collects its elements, parents first, each with a guid. On failure the node list is empty,
    // the warning (texts::kXmlReadError and the parser's message with line and column) is kept in
    // LastWarning() and, when showMessages is set, shown in a warning box; the answer is false.
    bool ReadXml(const AnsiString& text, bool showMessages);
    // A read that failed for the reason: the node list is emptied, the warning kept and, when
    // showMessages is set, shown; the answer is false.
    bool Refuse(const UnicodeString& reason, bool showMessages);
    CNodes GetNodes() const { return nodes_; }
    const CNodes& Nodes() const { return nodes_; }
    // Moves the node list out (the reader is empty afterwards).
    CNodes TakeNodes() { return std::move(nodes_); }
    const UnicodeString& LastWarning() const { return warning_; }

    // Builds a document of elements with attributes from the list (a node whose parent has not
    // come before it is skipped with its subtree) and answers its text, also put in `result`.
    // Empty text on any failure (a name XML does not allow, for one); LastWriteError() says why.
    UnicodeString WriteXml(const UnicodeString& version, const UnicodeString& encoding, UnicodeString& result,
                           const UnicodeString& standalone, const CNodes& nodes);
    const UnicodeString& LastWriteError() const { return writeError_; }

    // The diagnostic view's tree: one item per node that is a root (neither its guid nor its
    // parent's is known yet) or whose parent has an item; parent is the index of the parent's
    // item, -1 for a top-level item. The form shows these in its tree view.
    struct TreeItem {
        UnicodeString text;
        int parent;
    };
    static std::vector<TreeItem> TreeItems(const CNodes& nodes);
    // NAME [a="1" b="2" ] as the diagnostic view shows a node.
    static UnicodeString NodeToText(const CNode& node);
    // A new GUID of 36 upper-case hexadecimal characters and hyphens, without braces.
    static UnicodeString NewGuid();

private:
    class Collector;

    msxml::XMLDOMDocument document_;
    CNodes nodes_;
    UnicodeString warning_;
    UnicodeString writeError_;
};

// Shows a warning with the OK button through the add-in object's message box (the platform's
// while no add-in is bound).
void ShowWarning(const UnicodeString& text);

}  // namespace XML
