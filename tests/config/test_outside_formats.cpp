// Texts read from files and used as printf formats are outside input: every reader that formats
// with one checks it against the arguments given, and a text that asks for more or other
// arguments is shown unformatted instead of reading past them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "baselib/config/BTL_IDSIni.h"
#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/forms/U_btl_progress64dlg.h"
#include "baselib/forms/U_btl_progressdlg.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Exceptions.h"
#include "support/TempFolder.h"

namespace {

// Every reader gets the arguments ("Anna", 3).
const struct {
    const char* text;
    const char16_t* expected;
} kFormats[] = {
    {"%s has %d", u"Anna has 3"},
    {"%s has %d of %s", u"%s has %d of %s"},  // one text more than given
    {"%s has %d%s%s%s%s", u"%s has %d%s%s%s%s"},
    {"%d has %s", u"%d has %s"},  // the kinds swapped
    {"%s has %f", u"Anna has 3.000000"},  // a whole number prints as a number
    {"%p", u"%p"},
    {"%n", u"%n"},  // writes through a pointer in C
    {"%s has 3%", u"%s has 3%"},  // a lone percent sign
    {"%s", u"Anna"},  // arguments left over are not read
    {"100%% %s", u"100% Anna"},
};

using Reader = std::function<UnicodeString(const std::string& text)>;

void CheckEveryFormat(const char* reader, const Reader& read) {
    for (const auto& f : kFormats) EXPECT_EQ(read(f.text), f.expected) << reader << ": " << f.text;
}

class OutsideFormats : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(tmp_ / name, std::ios::binary) << content;
    }
    testing_support::TempFolder tmp_;
};

TEST_F(OutsideFormats, IniValuesAndTextsById) {
    CheckEveryFormat("AIni::ReadString_VA", [&](const std::string& text) {
        Write("f.ini", "[S]\r\nfmt=" + text + "\r\n");
        BTL::CWIN_IniFile ini(u"C:\\f.ini", u"S");
        return ini.ReadString_VA(u"fmt", u"Anna", 3);
    });
    CheckEveryFormat("AIni::ReadIDString_VA", [&](const std::string& text) {
        Write("f.ini", "[S]\r\n000000007=" + text + "\r\n");
        BTL::CWIN_IniFile ini(u"C:\\f.ini", u"S");
        return ini.ReadIDString_VA(7, u"Anna", 3);
    });
    CheckEveryFormat("AID_Strings::GetString_VA", [&](const std::string& text) {
        Write("lang.ini", "[IDS]\r\n000000004=" + text + "\r\n");
        BTL::CIDSIniFile ids(u"C:\\lang.ini", u"IDS", static_cast<const char*>(nullptr));
        return ids.GetString_VA(4, u"Anna", 3);
    });
    CheckEveryFormat("AID_Strings::ThrowMessage_VA", [&](const std::string& text) {
        Write("lang.ini", "[IDS]\r\n000000004=" + text + "\r\n");
        BTL::CIDSIniFile ids(u"C:\\lang.ini", u"IDS", static_cast<const char*>(nullptr));
        try {
            ids.ThrowMessage_VA(4, 0, u"Anna", 3);
        } catch (const Exception& e) {
            return e.Message;
        }
        return UnicodeString(u"nothing raised");
    });
}

TEST_F(OutsideFormats, CatalogueTexts) {
    CheckEveryFormat("ZRQ_IDS::ValueEvalSect", [&](const std::string& text) {
        Write("ids.ini", "[sect]\r\nk=" + text + "\r\n");
        ZRQ_IDS ids;
        EXPECT_TRUE(ids.Load(u"C:\\ids.ini"));
        return ids.ValueEvalSect(u"sect", u"k", u"Anna", 3);
    });
    CheckEveryFormat("ZRQ_IDS::ValueEval", [&](const std::string& text) {
        Write("ids.ini", "[sect]\r\nk=" + text + "\r\n");
        ZRQ_IDS ids;
        EXPECT_TRUE(ids.Load(u"C:\\ids.ini"));
        ids.SetSect(u"sect");
        return ids.ValueEval(u"k", u"Anna", 3);
    });
    CheckEveryFormat("I18N_ValueEvalSect", [&](const std::string& text) {
        Write("ids.ini", "[sect]\r\nk=" + text + "\r\n");
        ZRQ_IDS::Startup(u"C:\\ids.ini");
        UnicodeString r = I18N_ValueEvalSect(u"sect", u"k", u"Anna", 3);
        ZRQ_IDS::Shutdown();
        return r;
    });
}

TEST_F(OutsideFormats, ProgressTexts) {
    TProgressDLG dlg(nullptr);
    CheckEveryFormat("SetText_VA, wide format", [&](const std::string& text) {
        dlg.SetText_VA(1, UnicodeString(text.c_str()), u"Anna", 3);
        return dlg.GetText1();
    });
    CheckEveryFormat("SetText_VA, 8-bit format", [&](const std::string& text) {
        dlg.SetText_VA(2, text.c_str(), u"Anna", 3);
        return dlg.GetText2();
    });
    dlg.SetText_VA(2, "gr\xFC\xDF %s", u"Anna");
    EXPECT_EQ(dlg.GetText2(), u"gr\u00FC\u00DF Anna") << "an 8-bit format is widened from the ANSI code page";
}

// The note about a text that does not fit names the window that showed it.
TEST_F(OutsideFormats, TheNoteNamesTheProgressWindowThatShowedTheText) {
    const struct {
        const char* where;
        std::function<void()> show;
    } cases[] = {
        {"TProgressDLG::SetText_V", [] { TProgressDLG(nullptr).SetText_VA(1, u"%s of %s", u"Anna"); }},
        {"TProgress64DLG::SetText_V", [] { TProgress64DLG(nullptr).SetText_VA(1, u"%s of %s", u"Anna"); }},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        c.show();
        std::string note = testing::internal::GetCapturedStderr();
        EXPECT_EQ(note.rfind(std::string(c.where) + ": ", 0), 0u) << note;
    }
}

}  // namespace
