// The JSON ini back-end: typed values in one JSON document, import of ini files, safe saving;
// and the files the ini classes write, read back by Python's configparser and json.tool.
#include <gtest/gtest.h>

#include <json/json.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/config/Btl_ini_jsonini.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/Kernel32.h"
#include "support/TempFolder.h"

namespace {

// Binary mode keeps line ends and bytes above 0x7F as they are on disk. A path that cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Opening cuts the file to nothing first. The temporary stream is destroyed at the end of the
// statement, so the bytes are on disk before the caller's next line runs.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The check is an EXPECT because gtest's ASSERT macros need a function returning void. After a
// parse error the caller therefore goes on with whatever value was filled.
Json::Value Parse(const std::string& text) {
    Json::Value v;
    std::istringstream in(text);
    Json::CharReaderBuilder b;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(b, in, &v, &errors)) << errors;
    return v;
}

// Walks one object through its states: nothing selected, a file selected, then a section too. Most
// later calls depend on the binding made just before them, so their order matters.
TEST(JsonIni, BindingsAndTypedValues) {
    testing_support::TempFolder tmp;
    BTL::CJsonIni ini(u"C:\\doc.json");
    ini.Load();
    EXPECT_FALSE(ini.Exists()) << "no file, nothing loaded";
    ini.setFile(u"Form1");
    // Choosing a file is enough for Exists, but FileExists stays false until a section has been
    // chosen as well.
    EXPECT_TRUE(ini.Exists());
    EXPECT_FALSE(ini.FileExists());
    ini.Save();
    EXPECT_EQ(Parse(ReadBytes(tmp / "doc.json"))["Form1"], Json::Value()) << "a file without sections is null";
    ini.setSection(u"Gr\u00F6\u00DFe");
    EXPECT_TRUE(ini.FileExists());
    ini.WriteBool(u"b", true);
    ini.WriteInt(u"i", 42);
    // 2^40 needs more than 32 bits; cut to an int it would read back as 0.
    ini.WriteInt64(u"big", int64_t(1) << 40);
    ini.WriteFloat(u"f", 2.5);
    ini.WriteString(u"s", u"\u00FCber");
    EXPECT_TRUE(ini.ReadBool(u"b", false));
    EXPECT_EQ(ini.ReadInt(u"i", 0), 42);
    EXPECT_EQ(ini.ReadInt64(u"big", 0), int64_t(1) << 40);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"f", 0), 2.5);
    // Kinds that do not match go two ways: a string read falls back to its default, while an
    // integer read lets jsoncpp's exception out. A default alone does not protect a caller of
    // ReadInt.
    EXPECT_EQ(ini.ReadString(u"i", u"dflt"), u"dflt") << "an integer is no string";
    EXPECT_THROW(ini.ReadInt(u"s", 0), Json::LogicError) << "a string is no integer";
    EXPECT_EQ(ini.ReadInt(u"missing", 7), 7);
    TStringList names;
    ini.ReadSections(&names);
    EXPECT_EQ(names.CommaText(), u"Gr\u00F6\u00DFe");
    ini.ReadKeys(u"Gr\u00F6\u00DFe", &names);
    // The names come sorted, not in the order written (b, i, big, f, s), because jsoncpp keeps the
    // members of an object ordered by key.
    EXPECT_EQ(names.CommaText(), u"b,big,f,i,s");
    // The list still holds five names from the call before, so a count of 0 shows that ReadKeys
    // empties it even when the section is unknown.
    ini.ReadKeys(u"nothing", &names);
    EXPECT_EQ(names.Count(), 0);
    ini.Save();
    Json::Value doc = Parse(ReadBytes(tmp / "doc.json"));
    // The literal is split before the e because a \x escape swallows every hex digit after it;
    // \x9Fe would be one escape. The same goes for \xBC in front of "ber".
    EXPECT_TRUE(doc["Form1"]["Gr\xC3\xB6\xC3\x9F" "e"]["b"].isBool());
    EXPECT_TRUE(doc["Form1"]["Gr\xC3\xB6\xC3\x9F" "e"]["f"].isDouble());
    EXPECT_EQ(doc["Form1"]["Gr\xC3\xB6\xC3\x9F" "e"]["s"].asString(), "\xC3\xBC" "ber");
    EXPECT_NE(ReadBytes(tmp / "doc.json").find("\n\t\""), std::string::npos) << "indented by tabs";

    // Erasing the current section drops its binding: reads give defaults, writes are ignored.
    ini.EraseSection(u"Gr\u00F6\u00DFe");
    EXPECT_EQ(ini.ReadInt(u"i", 5), 5);
    ini.WriteInt(u"i", 6);
    // The ignored write must not bring the erased section back under its old name.
    EXPECT_FALSE(ini.SectionExists(u"Gr\u00F6\u00DFe"));
    ini.setSection(u"A");
    ini.WriteInt(u"x", 1);
    ini.Clear();
    EXPECT_EQ(ini.ReadInt(u"x", 9), 9);
    ini.WriteInt(u"x", 2);
    ini.setSection(u"A");
    EXPECT_EQ(ini.ReadInt(u"x", 9), 9) << "cleared, and the ignored write left nothing";
}

// Hand-edited documents with a value of another kind where a file or section belongs, and the
// file and section that name it.
const struct OddDocument {
    // Put into the file as it stands. Its first character also tells the write test whether the
    // root is an object, so a row must not start with a blank.
    const char* document;
    // Where the root itself is of another kind, as in the last two rows, the names are arbitrary,
    // since nothing can be found under them.
    const char16_t* file;
    const char16_t* section;
} kOddDocuments[] = {
    {"{\"G\": 5}", u"G", u"S"},
    {"{\"H\": [1, 2]}", u"H", u"S"},
    {"{\"I\": {\"T\": 3}}", u"I", u"T"},
    {"{\"J\": {\"T\": \"text\"}}", u"J", u"T"},
    {"{\"K\": {\"T\": [true]}}", u"K", u"T"},
    {"[1, 2]", u"F", u"S"},
    {"7", u"F", u"S"},
};

TEST(JsonIni, MembersOfAnotherKindAreNoFilesOrSections) {
    testing_support::TempFolder tmp;
    for (const auto& c : kOddDocuments) {
        WriteBytes(tmp / "odd.json", c.document);
        BTL::CJsonIni ini(u"C:\\odd.json");
        ini.Load();
        // Selecting must not make room for the name here: if it put an object in place of the 5
        // under G, the Save below would write that object to the file.
        ini.setFile(c.file);
        ini.setSection(c.section);
        EXPECT_EQ(ini.ReadInt(u"k", 9), 9) << c.document;
        EXPECT_EQ(ini.ReadString(u"k", u"d"), u"d") << c.document;
        EXPECT_FALSE(ini.KeyExists(c.section, u"k")) << c.document;
        TStringList names;
        ini.ReadKeys(c.section, &names);
        EXPECT_EQ(names.Count(), 0) << c.document;
        // Deleting from something that has no members must do nothing, neither raise nor alter the
        // value.
        ini.DeleteKey(u"k");
        ini.Save();
        // Both sides are parsed before they are compared, because Save lays the text out anew.
        EXPECT_EQ(Parse(ReadBytes(tmp / "odd.json")), Parse(c.document)) << "the value of another kind is kept";
    }
}

// A write into a section that is no JSON object (or a file, or a document, that is none) cannot
// be made: the library's error says so, and neither the document nor the file changes.
TEST(JsonIni, AWriteThatCannotGoRaisesAndChangesNothing) {
    testing_support::TempFolder tmp;
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers. Each of them writes the key
        // k, which the checks in the loop rely on.
        void (*write)(BTL::CJsonIni&);
    } writers[] = {
        {"bool", [](BTL::CJsonIni& ini) { ini.WriteBool(u"k", true); }},
        {"integer", [](BTL::CJsonIni& ini) { ini.WriteInt(u"k", 1); }},
        {"64-bit integer", [](BTL::CJsonIni& ini) { ini.WriteInt64(u"k", 1); }},
        {"float", [](BTL::CJsonIni& ini) { ini.WriteFloat(u"k", 1.5); }},
        {"string", [](BTL::CJsonIni& ini) { ini.WriteString(u"k", u"v"); }},
        {"UTF-8 string", [](BTL::CJsonIni& ini) { ini.WriteUTF8String(u"k", u"v"); }},
    };
    for (const auto& d : kOddDocuments) {
        for (const auto& w : writers) {
            // Seven documents times six writers make 42 runs; the trace says which pair failed.
            SCOPED_TRACE(std::string(d.document) + ", " + w.what);
            WriteBytes(tmp / "odd.json", d.document);
            BTL::CJsonIni ini(u"C:\\odd.json");
            ini.Load();
            ini.setFile(d.file);
            ini.setSection(d.section);
            EXPECT_THROW(w.write(ini), Json::LogicError);
            EXPECT_EQ(ini.ReadString(u"k", u"d"), u"d");
            ini.Save();
            EXPECT_EQ(Parse(ReadBytes(tmp / "odd.json")), Parse(d.document)) << "the file holds what it held";
            // A root such as [1, 2] or 7 can take no named member, so the second half applies to
            // object roots only.
            if (d.document[0] != '{') continue;
            // A section that is an object takes the write as before.
            ini.setFile(u"New");
            ini.setSection(u"S");
            // The same object that has just raised takes this write, so a refused write leaves it
            // usable.
            w.write(ini);
            EXPECT_TRUE(ini.KeyExists(u"S", u"k"));
        }
    }
}

// Load replaces the whole document, so a binding made earlier has to be looked up again by the
// file and section names. After a failed parse there is no binding until both are set again.
TEST(JsonIni, LoadRebindsAndParseErrorsNameTheFile) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "d.json", "{\"F\": {\"S\": {\"k\": \"v\"}}}");
    BTL::CJsonIni ini(u"C:\\d.json");
    // Both names are chosen before the first Load, while the document is still empty.
    ini.setFile(u"F");
    ini.setSection(u"S");
    ini.Load();
    EXPECT_EQ(ini.ReadString(u"k", u""), u"v") << "bound again by name after the load";
    WriteBytes(tmp / "d.json", "{\"F\": {\"S\": {\"k\": \"new\"}}}");
    ini.Load();
    EXPECT_EQ(ini.ReadString(u"k", u""), u"new");
    WriteBytes(tmp / "d.json", "{ not json");
    try {
        ini.Load();
        // Leaves the test as failed; without it, a Load that accepted the broken text would go
        // unnoticed.
        FAIL();
    } catch (const Exception& e) {
        // Pos counts from 1, so 1 means that the message begins with this text. What the parser
        // adds after it is left open.
        EXPECT_EQ(e.Message.Pos(u"Parse-Error in JSON-File: \"C:\\d.json\"\nError:\n"), 1) << e.Message;
    }
    EXPECT_EQ(ini.ReadString(u"k", u"gone"), u"gone") << "no binding into the replaced document";
    ini.setFile(u"F");
    ini.setSection(u"S");
    ini.WriteString(u"k", u"again");
    EXPECT_EQ(ini.ReadString(u"k", u""), u"again");
}

TEST(JsonIni, SaveReplacesTheFileWhole) {
    testing_support::TempFolder tmp;
    WriteBytes(tmp / "keep.json", "{\"old\": null}\n");
    // The second argument supplies the file name inside the document: C:\x\Settings.ini becomes
    // the member Settings, without folder and extension.
    BTL::CJsonIni ini(u"C:\\keep.json", u"C:\\x\\Settings.ini");
    ini.setSection(u"S");
    ini.WriteString(u"k", u"v");
    // A folder of this name blocks the intermediate file while keep.json itself stays writable, so
    // the save fails before the old file is touched.
    CreateDirectoryW(u"C:\\keep.json.~new", nullptr);  // the new file cannot be made
    EXPECT_THROW(ini.Save(), Exception);
    EXPECT_EQ(ReadBytes(tmp / "keep.json"), "{\"old\": null}\n") << "a failed save loses nothing";
    RemoveDirectoryW(u"C:\\keep.json.~new");
    ini.Save();
    EXPECT_EQ(Parse(ReadBytes(tmp / "keep.json"))["Settings"]["S"]["k"].asString(), "v");
    EXPECT_FALSE(FileExists(u"C:\\keep.json.~new"));
}

// The file name without its extension becomes the member, and each value gets its type from its
// text: 42 an integer, 2.5 a double, anything not recognised a string.
TEST(JsonIni, ImportOfIniFiles) {
    testing_support::TempFolder tmp;
    CreateDirectoryW(u"C:\\in", nullptr);
    WriteBytes(tmp / "in/Main.ini", "[S]\r\nt=true\r\nu=TRUE\r\nn=42\r\nr=2.5\r\ntext=text\r\n");
    WriteBytes(tmp / "in/skip.txt", "[S]\r\nx=1\r\n");
    BTL::CJsonIni ini(u"C:\\all.json");
    ini.ImportIniFiles(u"C:\\in", u"*.ini");
    ini.Save();
    Json::Value s = Parse(ReadBytes(tmp / "all.json"))["Main"]["S"];
    EXPECT_TRUE(s["t"].isBool() && s["t"].asBool());
    // Only the lower-case spelling counts as a boolean; TRUE stays text.
    EXPECT_TRUE(s["u"].isString());
    EXPECT_TRUE(s["n"].isIntegral() && s["n"].asInt() == 42);
    EXPECT_TRUE(s["r"].isDouble() && s["r"].asDouble() == 2.5);
    EXPECT_EQ(s["text"].asString(), "text");
    // The root has one member for each imported file, so skip.txt would have made it two.
    EXPECT_EQ(Parse(ReadBytes(tmp / "all.json")).size(), 1u) << "only files matching the mask";
}

// Runs a peer program; true when it exits with 0.
bool RunPeer(const std::string& command) { return std::system(command.c_str()) == 0; }

// Needs python3 on the search path. The ini classes use drive C:, while Python gets the real path
// in the temporary folder.
TEST(Interop, PythonReadsWhatTheIniClassesWrite) {
    testing_support::TempFolder tmp;
    {
        // The inner scope ends the life of both ini objects before Python opens the file.
        BTL::CWIN_IniFile ini(u"C:\\peer.ini", u"COMMUNICATION");
        ini.WriteInt("BaudRate", 9600);
        ini.WriteString("Port", "COM3");
        ini.WriteFloat("Factor", 0.25);
        TIniFile plain(u"C:\\peer.ini");
        plain.WriteString(u"IMPORT", u"Show first use dialog", u"1");
        // Replaces the COM3 written through the other class, so the two must agree on where the
        // line is.
        plain.WriteString(u"COMMUNICATION", u"Port", u"COM4");
    }
    std::string script = tmp / "check.py";
    // A failed assert ends Python with a non-zero code, which RunPeer turns into false. By default
    // configparser also rejects a key met twice in a section, so a second Port line beside the
    // first would fail.
    WriteBytes(script,
               "import configparser, sys\n"
               "c = configparser.ConfigParser()\n"
               "c.optionxform = str\n"
               "c.read(sys.argv[1], encoding='cp1252')\n"
               "assert c.sections() == ['COMMUNICATION', 'IMPORT'], c.sections()\n"
               "assert c['COMMUNICATION']['BaudRate'] == '9600'\n"
               "assert c['COMMUNICATION']['Port'] == 'COM4'\n"
               "assert c['COMMUNICATION']['Factor'] == '0.25'\n"
               "assert c['IMPORT']['Show first use dialog'] == '1'\n");
    EXPECT_TRUE(RunPeer("python3 " + script + " " + (tmp / "peer.ini")));

    BTL::CJsonIni json(u"C:\\peer.json");
    json.setFile(u"F");
    json.setSection(u"S");
    // Quotes and backslashes must be escaped in JSON, or json.tool stops with an error.
    json.WriteString(u"quote", u"a \"b\" \\ c");
    json.Save();
    EXPECT_TRUE(RunPeer("python3 -m json.tool " + (tmp / "peer.json") + " > /dev/null"));
}

}  // namespace
