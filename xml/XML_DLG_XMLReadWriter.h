// The hidden reader and writer form: instrument XML text to the flat node list and back. Every
// user makes one without owner and without the tree view, reads or writes once and frees it; the
// form is shown only as the diagnostic view of a read document.
#pragma once

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "xml/XML_XMLReadWriter.h"

namespace XML {

class TDLG_XMLReadWriter : public TForm {
    ZENTA_CLASS(TDLG_XMLReadWriter, TForm)
public:
    explicit TDLG_XMLReadWriter(TComponent* owner = nullptr, bool showTree = false);
    ~TDLG_XMLReadWriter() override;

    // Writes the text byte for byte to "Temp_XML_File.xml" in the working folder, parses the text (its declaration or byte-order mark names the
    // encoding) and collects its elements, parents first, each with a guid. Any failure, a file
    // that cannot be written among them, gives the warning texts::kXmlReadError with the reason
    // (shown only with showMessages) and false; nothing of such a text is kept. The file is
    // deleted in every case before the read returns.
    bool ReadXml(const AnsiString& text, bool showMessages);
    // A copy of the node list of the last read.
    CNodes GetNodes() const { return readWriter_.GetNodes(); }
    // The node list of the last read, for readers that only look.
    const CNodes& Nodes() const { return readWriter_.Nodes(); }
    // Moves the node list out (the form holds none afterwards).
    CNodes TakeNodes() { return readWriter_.TakeNodes(); }
    const UnicodeString& LastWarning() const { return readWriter_.LastWarning(); }

    // Elements with attributes, linked by parent guid; the text, also put in result; empty on
    // any failure.
    UnicodeString WriteXml(const UnicodeString& version, const UnicodeString& encoding, UnicodeString& result,
                           const UnicodeString& standalone, CNodes nodes);

    static UnicodeString NodeToText(const CNode& node) { return CXMLReadWriter::NodeToText(node); }
    static UnicodeString NewGuid() { return CXMLReadWriter::NewGuid(); }
    // Creates or replaces the file with the bytes of the text; raises when it cannot.
    static void SaveTextToFile(const AnsiString& text, const UnicodeString& fileName);
    // Deletes the file, read-only or not; false when there is none or it stays.
    static bool DeleteFileForced(const UnicodeString& fileName);
    // The full name of the scratch file a read goes through.
    static UnicodeString ScratchFileName();

    TPanel* Panel1;
    TButton* fb_Ok;
    // The diagnostic view of the last read.
    TTreeView* TreeView;

private:
    void FillTreeView();

    bool showTree_;
    CXMLReadWriter readWriter_;
};

}  // namespace XML
