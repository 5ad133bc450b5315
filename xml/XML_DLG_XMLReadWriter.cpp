#include "xml/XML_DLG_XMLReadWriter.h"

#include <vector>

#include "baselib/config/Btl_paths.h"
#include "baselib/values/BTL_Stream.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/Kernel32.h"

namespace XML {
namespace {

template <class T>
T* Make(TDLG_XMLReadWriter* form, TWinControl* parent, const char16_t* name) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    return c;
}

}  // namespace

TDLG_XMLReadWriter::TDLG_XMLReadWriter(TComponent* owner, bool showTree) : TForm(owner), showTree_(showTree) {
    SetName(u"DLG_XMLReadWriter");
    SetCaption(u"DLG_XMLReadWriter");
    SetClientWidth(388);
    SetClientHeight(353);
    SetPosition(poDesktopCenter);
    GetFont()->SetName(u"Tahoma");
    GetFont()->SetHeight(-11);

    Panel1 = Make<TPanel>(this, this, u"Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(41);
    Panel1->SetCaption(UnicodeString());
    fb_Ok = Make<TButton>(this, Panel1, u"fb_Ok");
    fb_Ok->SetCaption(u"OK");
    fb_Ok->SetModalResult(mrOk);
    fb_Ok->SetDefault(true);
    fb_Ok->SetBounds(Panel1->GetClientWidth() - 83, 8, 75, 25);
    fb_Ok->SetAnchors(TAnchors{akTop, akRight, akBottom});
    TreeView = Make<TTreeView>(this, this, u"TreeView");
    TreeView->SetAlign(alClient);
}

TDLG_XMLReadWriter::~TDLG_XMLReadWriter() = default;

UnicodeString TDLG_XMLReadWriter::ScratchFileName() {
    return VARN_M::WorkingFileNameIn(BTL::GetTempPathW(), VARN_M::kXmlScratchFile);
}

bool TDLG_XMLReadWriter::ReadXml(const AnsiString& text, bool showMessages) {
    UnicodeString scratch;
    struct Remover {
        const UnicodeString& name;
        ~Remover() {
            if (!name.IsEmpty()) DeleteFileForced(name);
        }
    } remover{scratch};
    try {
        // The add-in makes the working folder when it starts; a reader used before that (or
        // after the folder was removed) makes it itself rather than refuse every text.
        CreateDirectoryW(VARN_M::WorkingFolderIn(BTL::GetTempPathW()).c_str(), nullptr);
        scratch = ScratchFileName();
        SaveTextToFile(text, scratch);
    } catch (const Exception& e) {
        // No working folder, or the file cannot be written: the same warning as a text that
        // does not parse.
        return readWriter_.Refuse(e.Message, showMessages);
    }
    // The file holds exactly these bytes; parsing them where they are spares a second copy of
    // a large data set.
    if (!readWriter_.ReadXml(text, showMessages)) return false;
    if (showTree_) FillTreeView();
    return true;
}

UnicodeString TDLG_XMLReadWriter::WriteXml(const UnicodeString& version, const UnicodeString& encoding,
                                           UnicodeString& result, const UnicodeString& standalone, CNodes nodes) {
    return readWriter_.WriteXml(version, encoding, result, standalone, nodes);
}

void TDLG_XMLReadWriter::SaveTextToFile(const AnsiString& text, const UnicodeString& fileName) {
    BTL::CFileStream file(fileName, 0xFF00);
    file.WriteAll(text);
}

bool TDLG_XMLReadWriter::DeleteFileForced(const UnicodeString& fileName) {
    const DWORD attributes = GetFileAttributesW(fileName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(fileName.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return DeleteFileW(fileName.c_str()) != FALSE;
}

void TDLG_XMLReadWriter::FillTreeView() {
    const std::vector<CXMLReadWriter::TreeItem> items = CXMLReadWriter::TreeItems(readWriter_.Nodes());
    std::vector<TTreeNode*> made(items.size(), nullptr);
    TreeView->Clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const int parent = items[i].parent;
        made[i] = TreeView->AddChild(parent < 0 ? nullptr : made[static_cast<size_t>(parent)], items[i].text);
    }
    ShowModal();
}

}  // namespace XML
