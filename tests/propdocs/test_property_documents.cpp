// Property documents on real files of drive C: the two file formats with their header, the
// names of the documents, menu chains and resource documents that record only what changed.
#include <gtest/gtest.h>

#include "baselib/config/Btl_paths.h"
#include "baselib/system/PROP_Document.h"
#include "baselib/system/PROP_Filter.h"
#include "baselib/system/PROP_IniFile.h"
#include "baselib/system/PROP_RsrcDoc.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Profile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

using PROP::CObject;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Splits at CR LF and leaves out whatever follows the last one, so "a\r\nb" gives only "a". For a
// file that ends with a line break the size is therefore the exact number of lines.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(bytes.substr(start, at - start));
    return lines;
}

std::string Narrow(const UnicodeString& s) {
    std::string out;
    for (char16_t c : s.str()) out += static_cast<char>(c);
    return out;
}

UnicodeString Value(const CObject* o, const UnicodeString& name) {
    UnicodeString v = u"<none>";
    if (o) o->GetValue(name, v);
    return v;
}

class Documents : public ::testing::Test {
protected:
    testing_support::TempFolder tmp;
    // The documents open the file by this name on drive C, while the tests look at its bytes
    // through Path() in the temporary folder. Both lead to the same file.
    const UnicodeString file = u"C:\\doc.txt";
    std::string Path() const { return tmp / "doc.txt"; }
};

TEST_F(Documents, NamesOfTheDocumentFiles) {
    TForm formMain(nullptr);
    formMain.SetName(u"FormMain");
    TFrame* frame = new TFrame(&formMain);
    frame->SetName(u"InfoFrame");
    TMainMenu* menu = new TMainMenu(&formMain);
    menu->SetName(u"MainMenu1");
    // The owner's name goes in front of the component's, joined by an underscore, and the file
    // lies in the i18n folder below the user data path.
    EXPECT_EQ(PROP::CComponentDoc(frame).GetFileName(), BTL::GetUserDataPath() + u"i18n\\FormMain_InfoFrame.txt");
    EXPECT_EQ(PROP::CMenuDoc(menu).GetDocName(), u"FormMain_MainMenu1.txt");
    // Application as owner adds no prefix, so the name stays FormOwned and not a joined one. A
    // form's document name also comes without the ".txt" that the menu's has.
    TForm* owned = new TForm(Application);
    owned->SetName(u"FormOwned");
    EXPECT_EQ(PROP::CFormDoc(owned).GetDocName(), u"FormOwned");
    delete owned;
    // A menu document made from a section name has no component to take a file name from.
    EXPECT_EQ(PROP::CMenuDoc(u"File1").GetDocName(), u"");
    EXPECT_EQ(PROP::CDocument().GetDocName(), u"");
}

TEST_F(Documents, HeaderOfANewFileAndOfARewrite) {
    PROP::CDocument doc;
    doc.InsertNewObject(u"Label1")->AddProperty(u"Caption", u"x");
    doc.SaveToFile(file);
    std::vector<std::string> lines = Lines(ReadBytes(Path()));
    // The section line and its five keys make six lines; stopping here keeps the index accesses
    // below within the vector.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "[__INFO__]");
    const char* keys[] = {"CreationDateTime=", "CreationAuthor..=", "ChangeDate......=", "ChangeAuthor....=",
                          "Translation.....="};
    // rfind with position 0 can match only at the start of the line, so this is a prefix test. The
    // dates differ from run to run and are not compared.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[1 + i].rfind(keys[i], 0), 0u) << lines[1 + i];
    EXPECT_EQ(lines[2], "CreationAuthor..=" + Narrow(WIN::GetUserNameW()));
    EXPECT_EQ(lines[5], "Translation.....=?");
    // A line longer than the bare key proves that some date was written.
    EXPECT_GT(lines[1].size(), std::string("CreationDateTime=").size());

    // The three keys are changed behind the document's back to tell them apart after the second
    // save: creation date and translation must survive, the change date must be replaced.
    ASSERT_TRUE(WritePrivateProfileStringW(u"__INFO__", u"CreationDateTime", u"kept", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"__INFO__", u"ChangeDate......", u"old", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"__INFO__", u"Translation.....", u"de", file.c_str()));
    doc.SaveToFile(file);
    lines = Lines(ReadBytes(Path()));
    EXPECT_EQ(lines[1], "CreationDateTime=kept");
    EXPECT_EQ(lines[3].rfind("ChangeDate......=", 0), 0u);
    EXPECT_NE(lines[3], "ChangeDate......=old");
    EXPECT_EQ(lines[5], "Translation.....=de");
    // The header keeps its place at the top, and the rewritten section follows its six lines
    // directly.
    EXPECT_EQ(lines[6], "[Label1]");
}

TEST_F(Documents, SectionFormatRewritesItsObjectsAtTheEndInNameOrder) {
    // Section b is also an object of the document, so the save replaces it as a whole and old=1
    // disappears. Foreign belongs to no object and stays.
    WriteBytes(Path(), "[b]\r\nold=1\r\n[Foreign]\r\nk=v\r\n");
    PROP::CDocument doc;
    doc.InsertNewObject(u"b")->AddProperty(u"Caption", u"B");
    CObject* a = doc.InsertNewObject(u"A");
    a->AddProperty(u"Width", u"1");
    a->AddProperty(u"Font.Color", u"clRed");
    // The second Width replaces the value but not the position: Width=2 is still written before
    // Font.Color.
    a->AddProperty(u"Width", u"2");
    doc.InsertNewObject(u"empty");
    doc.SaveToFile(file);
    std::vector<std::string> lines = Lines(ReadBytes(Path()));
    // Two lines of Foreign, three of the header, three of A and two of b make ten. The object
    // named empty adds none.
    ASSERT_EQ(lines.size(), 2u + 3 + 3 + 2);  // an existing file gets only the two change keys
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), (std::vector<std::string>{"[Foreign]", "k=v", "[__INFO__]"}));
    // A name written twice keeps the later value; an object without properties has no section.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{"[A]", "Width=2", "Font.Color=clRed", "[b]", "Caption=B"}));
}

TEST_F(Documents, SectionFormatReadingSkipsTheHeaderAndKeepsHeldObjects) {
    WriteBytes(Path(), "[__INFO__]\r\nChangeDate......=today\r\n[Label1]\r\nCaption=from file\r\n[Label2]\r\nCaption=two\r\n"
                       "Columns.Caption=[a,b]\r\n");
    PROP::CDocument doc;
    // This object has to be in the document before loading, because the test is about a name that
    // is both held and in the file.
    doc.InsertNewObject(u"Label1")->AddProperty(u"Caption", u"held");
    doc.LoadFromFile(file);
    EXPECT_EQ(doc.mObjects->size(), 2u);
    // The header section is skipped and must not turn into an object, or a later save would treat
    // it as one.
    EXPECT_EQ(doc.mObjects->Find(u"__INFO__"), nullptr);
    EXPECT_EQ(Value(doc.mObjects->Find(u"Label1"), u"Caption"), u"held");
    // The held object is left alone entirely: its value is not overwritten and nothing from the
    // file is added to it.
    EXPECT_EQ(doc.mObjects->Find(u"Label1")->mProperties.size(), 1u);
    EXPECT_EQ(Value(doc.mObjects->Find(u"Label2"), u"Caption"), u"two");
    EXPECT_EQ(Value(doc.mObjects->Find(u"Label2"), u"Columns.Caption"), u"[a,b]");

    PROP::CDocument missing;
    // A missing file counts as an empty one and raises no error.
    missing.LoadFromFile(u"C:\\nothing.txt");
    EXPECT_TRUE(missing.mObjects->empty());
}

// Values that the ini reading rules would change come back as written, in both formats.
const char16_t* const kTrickyTexts[] = {
    u" leading blank", u"trailing blank ", u"\"enclosed\"", u"'single'", u"two\r\nlines", u"a=b", u";semicolon",
    u"[bracketed]", u"]x[", u"say \"hi\", then go", u"\u0416\u0443\u043A", u"&#13;", u"",
};

TEST_F(Documents, SectionFormatValuesSurviveTheReadingRules) {
    PROP::CDocument doc;
    CObject* o = doc.InsertNewObject(u"Label1");
    int i = 0;
    // The position in the list gives the property name, P0 for the first text, and the reading
    // loop below counts the same way.
    for (const char16_t* t : kTrickyTexts) o->AddProperty(u"P" + IntToStr(i++), t);
    doc.SaveToFile(file);
    PROP::CDocument back;
    back.LoadFromFile(file);
    const CObject* r = back.mObjects->Find(u"Label1");
    // The loop below would otherwise report one failure per text for a single missing section.
    ASSERT_NE(r, nullptr);
    i = 0;
    for (const char16_t* t : kTrickyTexts) EXPECT_EQ(Value(r, u"P" + IntToStr(i++)), UnicodeString(t)) << i - 1;
}

// A file that begins with the UTF-16 byte-order mark keeps every character as it is; an 8-bit
// file holds the ones its code page lacks as references.
TEST_F(Documents, UnicodeFilesHoldTheCharactersThemselves) {
    // The text mixes Cyrillic letters, which the code page lacks, with the euro sign, which it has
    // at 0x80, so the 8-bit file needs both ways of storing.
    const UnicodeString caption = u"\u0417\u0435\u043D\u0442\u0430 \u20AC";
    for (bool unicode : {true, false}) {
        // Without the delete the second round would find the UTF-16 file of the first and go on in
        // that encoding.
        DeleteFileW(file.c_str());
        // The two bytes of the mark are the whole file; the save recognises the encoding from them
        // and keeps it.
        if (unicode) WriteBytes(Path(), "\xFF\xFE");
        PROP::CDocument doc;
        doc.InsertNewObject(u"Label1")->AddProperty(u"Caption", caption);
        doc.SaveToFile(file);
        std::string bytes = ReadBytes(Path());
        std::u16string stored = unicode ? std::u16string(u"Caption=") + caption.str() : u"Caption=&#1047;&#1077;&#1085;&#1090;&#1072; \u20AC";
        std::string expected;
        for (char16_t c : stored) {
            if (unicode) {
                // The low byte comes first, as the mark FF FE announces: the letter C becomes 43
                // 00.
                expected += static_cast<char>(c & 0xFF);
                expected += static_cast<char>(c >> 8);
            } else {
                // Apart from the euro sign the expected 8-bit text is plain ASCII, since its
                // Cyrillic letters are already spelled as references, so the cast loses nothing.
                expected += c == u'\u20AC' ? '\x80' : static_cast<char>(c);
            }
        }
        EXPECT_NE(bytes.find(expected), std::string::npos) << unicode;
        PROP::CDocument back;
        back.LoadFromFile(file);
        EXPECT_EQ(Value(back.mObjects->Find(u"Label1"), u"Caption"), caption) << unicode;
    }
}

// A file without the mark of character references (written by hand, or by a writer that never
// needed them) is read by the ini rules alone, in both formats.
TEST_F(Documents, AFileWithoutTheMarkIsReadByTheIniRulesAlone) {
    // There is no CharReferences key in this header, and that absence is what keeps the references
    // below unresolved.
    WriteBytes(Path(), "[__INFO__]\r\nChangeDate......=today\r\n[Label1]\r\nCaption=AT&#38;T\r\nHint=&#0;x\r\n"
                       "Tag=  \"&#65;\"  \r\n[MAIN_MENU_ITEMS]\r\nA=[\"AT&#38;T\",\"Ctrl+&#65;\"]\r\n");
    PROP::CDocument doc;
    doc.LoadFromFile(file);
    const CObject* label = doc.mObjects->Find(u"Label1");
    EXPECT_EQ(Value(label, u"Caption"), u"AT&#38;T");
    EXPECT_EQ(Value(label, u"Hint"), u"&#0;x");
    // The ini rules still apply: the outer blanks and one pair of quotes go, but what is left is
    // not decoded to A.
    EXPECT_EQ(Value(label, u"Tag"), u"&#65;");
    // The name given here is that of the section with the top menu items, whose keys become the
    // items.
    PROP::CMenuDoc menu(u"MAIN_MENU_ITEMS");
    menu.LoadFromFile(file);
    auto* item = dynamic_cast<PROP::CMenuItem*>(menu.mObjects->Find(u"A"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->mCaption, u"AT&#38;T");
    EXPECT_EQ(item->mShortcut, u"Ctrl+&#65;");

    // Values that need no references leave a new file unmarked, in the plain layout.
    DeleteFileW(file.c_str());
    PROP::CDocument plain;
    CObject* o = plain.InsertNewObject(u"Label1");
    o->AddProperty(u"Caption", u" blank first");
    o->AddProperty(u"Hint", u"\"quoted\"");
    o->AddProperty(u"Tag", u"\u00C4rger & mehr");
    plain.SaveToFile(file);
    std::vector<std::string> lines = Lines(ReadBytes(Path()));
    // Six header lines, the section line and three values: there is no room for a CharReferences
    // key, so quotes alone were enough to protect these values.
    ASSERT_EQ(lines.size(), 6u + 4);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()),
              (std::vector<std::string>{"[Label1]", "Caption=\" blank first\"", "Hint=\"\"quoted\"\"", "Tag=\xC4rger & mehr"}));
}

// A write that needs character references marks the file; a marked file is read with them
// resolved, but never to a zero, a surrogate or beyond the last code point. Values of an older
// file that the marked reading would change are stored again so that they read as before.
TEST_F(Documents, AFileThatHoldsReferencesIsMarkedAndReadWithThem) {
    // Once the save marks this file, the old value AT&#38;T would read as AT&T. The save therefore
    // has to store it again with its ampersand as a reference, also in a section that belongs to
    // no object and within brackets.
    WriteBytes(Path(), "[Foreign]\r\nk=AT&#38;T\r\nm=[\"&#65;\"]\r\n[Label1]\r\nCaption=old\r\n");
    PROP::CDocument doc;
    CObject* o = doc.InsertNewObject(u"Label1");
    // The line break is what forces references, and with them the mark, on this file.
    o->AddProperty(u"Caption", u"two\r\nlines");
    o->AddProperty(u"Hint", u"&#0;");
    doc.SaveToFile(file);
    std::string bytes = ReadBytes(Path());
    // The file existed before the save, so its header starts with the change date and has no
    // creation keys.
    EXPECT_NE(bytes.find("[__INFO__]\r\nChangeDate......="), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("CharReferences..=1\r\n"), std::string::npos) << bytes;
    // "&#0;" would not be resolved on reading, yet its ampersand is stored as a reference like
    // that of any other "&#".
    EXPECT_NE(bytes.find("Caption=two&#13;&#10;lines\r\nHint=&#38;#0;\r\n"), std::string::npos) << bytes;
    PROP::CDocument back;
    back.LoadFromFile(file);
    EXPECT_EQ(Value(back.mObjects->Find(u"Label1"), u"Caption"), u"two\r\nlines");
    EXPECT_EQ(Value(back.mObjects->Find(u"Label1"), u"Hint"), u"&#0;");
    EXPECT_EQ(Value(back.mObjects->Find(u"Foreign"), u"k"), u"AT&#38;T");
    EXPECT_EQ(Value(back.mObjects->Find(u"Foreign"), u"m"), u"[\"&#65;\"]");

    // What no reference names stays as written, also in a marked file.
    ASSERT_TRUE(WritePrivateProfileStringW(u"Hand", u"a", u"&#0;|&#55296;|&#1114112;|&#65;", file.c_str()));
    PROP::CDocument hand;
    hand.LoadFromFile(file);
    // Zero, the first surrogate (55296) and the first number past the last code point (1114112)
    // stay text; only 65 becomes a letter.
    EXPECT_EQ(Value(hand.mObjects->Find(u"Hand"), u"a"), u"&#0;|&#55296;|&#1114112;|A");

    // A marked file stays marked: a later write keeps storing references for the values.
    PROP::CDocument later;
    // This value alone contains "&#", so in the marked file it must be stored as "&#38;#65;" or it
    // would come back as A.
    later.InsertNewObject(u"Label2")->AddProperty(u"Caption", u"&#65;");
    later.SaveToFile(file);
    PROP::CDocument again;
    again.LoadFromFile(file);
    EXPECT_EQ(Value(again.mObjects->Find(u"Label2"), u"Caption"), u"&#65;");
    // The second save must not escape the foreign value again: it is already in the marked form
    // and would otherwise gain another "#38;" with each save.
    EXPECT_EQ(Value(again.mObjects->Find(u"Foreign"), u"k"), u"AT&#38;T");

    // The key-per-object format marks and reads the same way.
    DeleteFileW(file.c_str());
    PROP::CMenuDoc menu(u"MAIN_MENU_ITEMS");
    auto* item = dynamic_cast<PROP::CMenuItem*>(menu.InsertNewObject(u"A"));
    // The caption holds both a line break and a text that looks like a reference. The ampersand of
    // "&#38;" is itself replaced, which gives "&#38;#38;" in the file.
    item->mCaption = u"Zeile 1\r\nZeile 2 &#38;";
    menu.SaveToFile(file);
    EXPECT_NE(ReadBytes(Path()).find("A=[\"Zeile 1&#13;&#10;Zeile 2 &#38;#38;\"]"), std::string::npos) << ReadBytes(Path());
    PROP::CMenuDoc menuBack(u"MAIN_MENU_ITEMS");
    menuBack.LoadFromFile(file);
    auto* read = dynamic_cast<PROP::CMenuItem*>(menuBack.mObjects->Find(u"A"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mCaption, u"Zeile 1\r\nZeile 2 &#38;");
}

TEST_F(Documents, ANewObjectForAHeldNameGivesTheHeldOne) {
    PROP::CDocument doc;
    CObject* first = doc.InsertNewObject(u"Label1");
    // The same pointer comes back, so code that asks twice for a name goes on filling one object
    // and the first pointer stays valid.
    EXPECT_EQ(doc.InsertNewObject(u"Label1"), first);
    EXPECT_EQ(doc.mObjects->size(), 1u);
    PROP::CMenuDoc menu(u"S");
    // A menu document creates items of its own type, which the casts to CMenuItem in these tests
    // rely on.
    EXPECT_NE(dynamic_cast<PROP::CMenuItem*>(menu.InsertNewObject(u"Item1")), nullptr);
}

TEST_F(Documents, KeyFormatFileOfAMainMenu) {
    TForm form(nullptr);
    form.SetName(u"FormMain");
    TMainMenu* menu = new TMainMenu(&form);
    menu->SetName(u"MainMenu1");
    // Builds an item without an owner and hangs it below the parent. The order of the calls is the
    // order in the menu, which the file follows.
    auto item = [](TMenuItem* parent, const char16_t* name, const char16_t* caption, TShortCut sc = 0) {
        auto* m = new TMenuItem(nullptr);
        m->SetName(name);
        m->SetCaption(caption);
        m->SetShortCut(sc);
        parent->Add(m);
        return m;
    };
    TMenuItem* file1 = item(menu->GetItems(), u"File1", u"&File");
    item(file1, u"Open1", u"&Open...", scCtrl | 'O');
    item(file1, u"Exit1", u"E&xit");
    // A separator without a name has no key to be stored under and does not appear in the file.
    item(file1, u"", u"-");
    item(menu->GetItems(), u"Help1", u"&Help");
    PROP::CMenuDoc doc(menu);
    doc.SetAndWrite(file, nullptr);
    std::vector<std::string> lines = Lines(ReadBytes(Path()));
    // Six header lines, the main section with two items and the section File1 with two more make
    // twelve. Help1 has no subitems and gets no section.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "[__INFO__]");
    // The first six lines hold dates and the user name, so only the part after them is compared.
    // Items keep menu order, Open1 before Exit1, and the shortcut is written only where there is
    // one.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()),
              (std::vector<std::string>{"[MAIN_MENU_ITEMS]", "File1=[\"&File\"]", "Help1=[\"&Help\"]", "[File1]",
                                        "Open1=[\"&Open...\",\"Ctrl+O\"]", "Exit1=[\"E&xit\"]"}));

    // A second capture builds a new chain in place of the first; the file stays the same.
    doc.SetProperties(nullptr);
    doc.SaveToFile(file);
    std::vector<std::string> again = Lines(ReadBytes(Path()));
    // The header is left out again, since its change date may differ between the two saves.
    EXPECT_EQ(std::vector<std::string>(again.begin() + 6, again.end()), std::vector<std::string>(lines.begin() + 6, lines.end()));
}

// Adds a small menu of two levels to the files of the base fixture. The prefix lets two menus have
// the same item names but different captions.
class MenuDocuments : public Documents {
protected:
    // File (Open, Save) and Help (About), with the given caption prefix.
    static TMainMenu* MakeMenu(TComponent* owner, const UnicodeString& prefix) {
        auto* menu = new TMainMenu(owner);
        menu->SetName(u"MainMenu1");
        auto item = [&](TMenuItem* parent, const char16_t* name, TShortCut sc) {
            auto* m = new TMenuItem(nullptr);
            m->SetName(name);
            m->SetCaption(prefix + name);
            m->SetShortCut(sc);
            parent->Add(m);
            return m;
        };
        TMenuItem* f = item(menu->GetItems(), u"File", 0);
        item(f, u"Open", scCtrl | 'O');
        item(f, u"Save", scCtrl | 'S');
        TMenuItem* h = item(menu->GetItems(), u"Help", 0);
        item(h, u"About", 0x70);
        // The menu belongs to the given owner and must not be used after the owner is gone.
        return menu;
    }
};

TEST_F(MenuDocuments, WrittenMenuReadsBackIntoOneDocumentAndApplies) {
    TForm form(nullptr);
    PROP::CMenuDoc doc(MakeMenu(&form, u"&"));
    doc.SetAndWrite(file, nullptr);

    TStringList sections;
    BTL::CWIN_IniFile(file).ReadSections(&sections);
    // The section of the top items comes first, then one for each item with subitems, named after
    // it.
    EXPECT_EQ(sections.CommaText(), u"__INFO__,MAIN_MENU_ITEMS,File,Help");

    TForm other(nullptr);
    // Same names but captions that start with "old ", so the captions found later can only have
    // come from the file.
    TMainMenu* fresh = MakeMenu(&other, u"old ");
    TMenuItem* nameless = new TMenuItem(nullptr);
    nameless->SetCaption(u"keep");
    // Appended last, so Open and Save keep the positions 0 and 1 that the checks below use.
    fresh->GetItems()->Items(0)->Add(nameless);
    PROP::CMenuDoc back(fresh);
    back.ReadAndApply(file);
    // Five items and the five keys of the header.
    EXPECT_EQ(back.mObjects->size(), 10u);
    ASSERT_NE(back.mObjects->Find(u"ChangeAuthor...."), nullptr);
    const TMenuItem* items = fresh->GetItems();
    EXPECT_EQ(items->Items(0)->GetCaption(), u"&File");
    EXPECT_EQ(items->Items(0)->Items(0)->GetCaption(), u"&Open");
    EXPECT_EQ(items->Items(0)->Items(0)->GetShortCut(), scCtrl | 'O');
    EXPECT_EQ(items->Items(0)->Items(1)->GetShortCut(), scCtrl | 'S');
    EXPECT_EQ(items->Items(1)->Items(0)->GetCaption(), u"&About");
    EXPECT_EQ(items->Items(1)->Items(0)->GetShortCut(), 0x70);
    // An item without a name matches no key and keeps its caption.
    EXPECT_EQ(nameless->GetCaption(), u"keep");
}

TEST_F(MenuDocuments, CaptionsThatTheReadingRulesWouldChangeReadBackEqual) {
    TForm form(nullptr);
    TMainMenu* menu = MakeMenu(&form, u"");
    TMenuItem* open = menu->GetItems()->Items(0)->Items(0);
    int i = 0;
    for (const char16_t* t : kTrickyTexts) {
        auto* m = new TMenuItem(nullptr);
        m->SetName(u"T" + IntToStr(i++));
        m->SetCaption(t);
        // The items hang below Open, one level deeper than the menu of the fixture, so the chain
        // of sections must be followed down to a third level.
        open->Add(m);
    }
    PROP::CMenuDoc doc(menu);
    doc.SetAndWrite(file, nullptr);
    // The file has no section x. Loading finds the items all the same, so the name given here does
    // not limit what is read.
    PROP::CMenuDoc back(u"x");
    back.LoadFromFile(file);
    i = 0;
    for (const char16_t* t : kTrickyTexts) {
        auto* item = dynamic_cast<PROP::CMenuItem*>(back.mObjects->Find(u"T" + IntToStr(i++)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->mCaption, UnicodeString(t)) << i - 1;
        // A comma and quotes inside a caption, as in the text with "hi", must not be taken for the
        // start of the shortcut field.
        EXPECT_EQ(item->mShortcut, u"");
    }
}

TEST_F(MenuDocuments, HandWrittenValuesWithAndWithoutBrackets) {
    // Covers a bare word in brackets, a value without brackets, the form that the document writes
    // itself, and a quoted value between blanks.
    WriteBytes(Path(), "[MAIN_MENU_ITEMS]\r\nA=[x]\r\nB=y\r\nC=[\"&Go\",\"Ctrl+G\"]\r\nD=  \"Quoted\"  \r\n");
    PROP::CMenuDoc doc(u"MAIN_MENU_ITEMS");
    doc.LoadFromFile(file);
    auto caption = [&](const char16_t* name) {
        auto* item = dynamic_cast<PROP::CMenuItem*>(doc.mObjects->Find(name));
        return item ? item->mCaption : UnicodeString(u"<none>");
    };
    EXPECT_EQ(caption(u"A"), u"x");
    EXPECT_EQ(caption(u"B"), u"y");
    EXPECT_EQ(caption(u"C"), u"&Go");
    EXPECT_EQ(dynamic_cast<PROP::CMenuItem*>(doc.mObjects->Find(u"C"))->mShortcut, u"Ctrl+G");
    // Written by hand, blanks around a value and one pair of quotes around it are the ini rules'.
    EXPECT_EQ(caption(u"D"), u"Quoted");
}

TEST_F(Documents, AReadOnlyFileRefusesTheWrite) {
    PROP::CDocument doc;
    doc.InsertNewObject(u"Label1")->AddProperty(u"Caption", u"x");
    // The first save creates the file while it is still writable and gives the bytes to compare
    // with.
    doc.SaveToFile(file);
    std::string before = ReadBytes(Path());
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    // The value differs from the stored one, so a write that slipped through would show in the
    // bytes.
    doc.mObjects->Find(u"Label1")->SetProperty(u"Caption", u"y");
    EXPECT_THROW(doc.SaveToFile(file), Exception);
    // The refusal comes before anything is touched: not even the change date in the header is new.
    EXPECT_EQ(ReadBytes(Path()), before);
    // Windows does not delete a read-only file, so the attribute is cleared to let the temporary
    // folder be removed.
    SetFileAttributesW(file.c_str(), 0);
}

TEST(ResourceFilters, TheLayoutAndTextFilterAndTheTextFilter) {
    TForm form(nullptr);
    PROP::CFilter filter;
    // An entry from earlier use that GetFilter has to remove: the class list is expected to be
    // empty afterwards.
    filter.mValidClasses->Add(u"stale");
    PROP::CRsrcDoc(&form, PROP::kRsrcDocSetNothing).GetFilter(filter);
    EXPECT_EQ(filter.mValidProperties->getCommaText(),
              u"ButtonHeight,ButtonWidth,Caption,ColumnsCaptions,Filter,Height,Hint,Hints,Items,Left,Lines,Properties,"
              u"ShortCut,TabVisible,Text,Top,Visible,Width");
    EXPECT_EQ(filter.mValidProperties->size(), 18u);
    EXPECT_EQ(filter.mFormExcludedProperties->getCommaText(), u"Visible");
    EXPECT_EQ(filter.mItemProperties->getCommaText(), u"Caption,Text");
    EXPECT_TRUE(filter.mValidClasses->empty());
    EXPECT_TRUE(filter.mExcludedClasses->empty());

    // The same filter is filled again, so the form exclusion and the item properties of the first
    // call must be gone as well.
    PROP::CRsrcDoc_OnlyText(&form, PROP::kRsrcDocSetNothing).GetFilter(filter);
    EXPECT_EQ(filter.mValidProperties->getCommaText(), u"Caption,Filter,Hint,Hints,Items,Lines,Text");
    EXPECT_TRUE(filter.mFormExcludedProperties->empty());
    EXPECT_TRUE(filter.mItemProperties->empty());
}

// Sets up a form with a label and an edit whose values are known before a resource document
// captures them. A test changes them after that and looks at the difference.
class ResourceDocuments : public Documents {
protected:
    void SetUp() override {
        // The form has no owner and is deleted in TearDown; label and edit are owned by it and go
        // with it.
        form = new TForm(nullptr);
        form->SetName(u"FormTest");
        form->SetCaption(u"Form");
        label = new TLabel(form);
        label->SetName(u"Label1");
        label->SetParent(form);
        label->SetAutoSize(false);  // a new caption would change the width as well
        label->SetCaption(u"before");
        edit = new TEdit(form);
        edit->SetName(u"Edit1");
        edit->SetParent(form);
        edit->SetText(u"text");
    }
    void TearDown() override { delete form; }

    TForm* form = nullptr;
    TLabel* label = nullptr;
    TEdit* edit = nullptr;
};

TEST_F(ResourceDocuments, NothingChangedDeletesTheFile) {
    WriteBytes(Path(), "[Label1]\r\nCaption=stale\r\n");
    // This mode records the values of the form at construction. Changes made before this line
    // would count as originals and never be reported.
    PROP::CRsrcDoc doc(form, PROP::kRsrcDocSetOriginals);
    // Visible is among the recorded properties but excluded for the form itself, so flipping it
    // must not count as a change.
    form->SetVisible(!form->GetVisible());
    doc.SetChanges();
    EXPECT_TRUE(doc.mObjects->empty());
    // A document without objects deletes the file instead of writing an empty one, or the stale
    // caption would be applied the next time.
    doc.SaveToFile(file);
    EXPECT_FALSE(doc.Exists(file));
    doc.SaveToFile(file);  // a missing file is no error
    EXPECT_EQ(doc.mOriginals->Find(form)->mProperties.FindProperty(u"Visible"), nullptr);
}

TEST_F(ResourceDocuments, OneChangedCaptionIsTheOnlyDifference) {
    PROP::CRsrcDoc doc(form, PROP::kRsrcDocSetOriginals);
    label->SetCaption(u"after");
    doc.SetChanges();
    ASSERT_EQ(doc.mObjects->size(), 1u);
    // Objects can be looked up by component as well as by name.
    const CObject* o = doc.mObjects->Find(label);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->mProperties.size(), 1u);
    EXPECT_EQ(Value(o, u"Caption"), u"after");
    doc.SaveToFile(file);

    // A later document of the same form sets the stored value again and reports it as changed.
    label->SetCaption(u"before");
    // Built while the label still shows "before", so that is its original. Created after the
    // stored value was applied, the document would see no difference, and saving it would delete
    // the file.
    PROP::CRsrcDoc later(form, PROP::kRsrcDocSetOriginals);
    later.ReadAndApply(file);
    EXPECT_EQ(label->GetCaption(), u"after");
    later.SetChanges();
    // Objects read from the file and changes found on the form end up as one object, not two.
    EXPECT_EQ(later.mObjects->size(), 1u);
    EXPECT_EQ(Value(later.mObjects->Find(label), u"Caption"), u"after");
}

// Captured at any depth of ownership, applied only down through windowed controls.
TEST_F(ResourceDocuments, ComponentsOwnedByALabelAreRecordedButNotSetAgain) {
    // Owner and parent differ on purpose: the label owns it, the form shows it. The label is no
    // windowed control, so applying does not get down to it.
    auto* inner = new TLabel(label);
    inner->SetName(u"Inner");
    inner->SetParent(form);
    inner->SetAutoSize(false);
    PROP::CRsrcDoc doc(form, PROP::kRsrcDocSetOriginals);
    inner->SetCaption(u"changed");
    doc.SetChanges();
    ASSERT_EQ(doc.mObjects->size(), 1u);
    const CObject* o = doc.mObjects->Find(inner);
    ASSERT_NE(o, nullptr);
    // The name is the path of owners below the form, joined by dots.
    EXPECT_EQ(o->mName, u"Label1.Inner");
    doc.SaveToFile(file);
    inner->SetCaption(u"");
    // With nothing captured beforehand, any change to the caption could only come from applying
    // the file.
    PROP::CRsrcDoc(form, PROP::kRsrcDocSetNothing).ReadAndApply(file);
    EXPECT_EQ(inner->GetCaption(), u"");
}

TEST_F(ResourceDocuments, ADeleteThatFailsIsReported) {
    WriteBytes(Path(), "[Label1]\r\nCaption=stale\r\n");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    PROP::CRsrcDoc doc(form, PROP::kRsrcDocSetOriginals);
    doc.SetChanges();
    // Nothing has changed, so the save turns into a delete, and the read-only attribute makes that
    // fail. The failure must reach the caller, because the stale file is still there.
    EXPECT_ANY_THROW(doc.SaveToFile(file));
    EXPECT_TRUE(doc.Exists(file));
    SetFileAttributesW(file.c_str(), 0);
}

TEST_F(ResourceDocuments, ModeOneTakesTheCurrentValuesAndReadingKeepsThem) {
    WriteBytes(Path(), "[Label1]\r\nCaption=from file\r\n[Edit1]\r\nText=stored\r\n");
    // This mode fills mObjects with the current values at once and keeps no originals.
    PROP::CRsrcDoc doc(form, PROP::kRsrcDocSetCurrent);
    EXPECT_EQ(doc.mOriginals, nullptr);
    EXPECT_EQ(Value(doc.mObjects->Find(label), u"Caption"), u"before");
    doc.LoadFromFile(file);
    // Loading adds only names that are not held yet. Label and edit were captured at construction,
    // so the stored texts are passed over.
    EXPECT_EQ(Value(doc.mObjects->Find(label), u"Caption"), u"before");
    EXPECT_EQ(Value(doc.mObjects->Find(edit), u"Text"), u"text");
    doc.SetChanges();  // without originals nothing is a change
    // SetChanges starts from an empty list, so the values captured at construction are gone after
    // it and a save would now delete the file.
    EXPECT_TRUE(doc.mObjects->empty());
}

}  // namespace
