// The registry's folder and the regional settings kept in it are asked at every text conversion
// and kept between calls: they still follow every change of the variables that place the folder
// (made through the platform), of the settings, and of the values another program writes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/vcl/FormatSettings.h"
#include "platform/win/CodePage.h"
#include "platform/win/International.h"
#include "platform/win/Kernel32.h"
#include "platform/win/Registry.h"
#include "support/TempFolder.h"

namespace {

// Sets or unsets a variable for the test's span, and puts back what was there.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~Variable() { Set(old_ ? old_->c_str() : nullptr); }
    // Through the platform, as the system changes its environment.
    void Set(const char* value) {
        const std::u16string name = codepage::Utf8ToUtf16(name_);
        if (value)
            SetEnvironmentVariableW(name.c_str(), codepage::Utf8ToUtf16(value).c_str());
        else
            SetEnvironmentVariableW(name.c_str(), nullptr);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

LSTATUS WriteText(const char16_t* sub, const char16_t* name, const std::u16string& v) {
    HKEY k;
    LSTATUS s = RegCreateKeyExW(HKEY_CURRENT_USER, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    if (s != ERROR_SUCCESS) return s;
    s = RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()), static_cast<DWORD>((v.size() + 1) * 2));
    RegCloseKey(k);
    return s;
}

std::u16string ReadText(const char16_t* sub, const char16_t* name) {
    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, sub, 0, KEY_READ, &k) != ERROR_SUCCESS) return u"<no key>";
    char16_t buf[128];
    DWORD size = sizeof buf;
    LSTATUS s = RegGetValueW(k, nullptr, name, RRF_RT_REG_SZ, nullptr, buf, &size);
    RegCloseKey(k);
    return s == ERROR_SUCCESS ? std::u16string(buf) : u"<no value>";
}

TEST(RegistryPlacement, TheHiveFollowsEveryVariableThatPlacesIt) {
    testing_support::TempFolder drive, a, b;
    Variable dir("ZENTA_REGISTRY_DIR", a.path().c_str());
    ASSERT_EQ(WriteText(u"Software\\Brovek\\Place", u"Where", u"A"), ERROR_SUCCESS);

    struct Step {
        const char* registryDir;  // null: unset, the hive lies on drive C:
        const char* driveC;
        std::string file;
        std::u16string where;  // what the value reads there
    };
    const std::string inA = a / "HKEY_CURRENT_USER.json", inB = b / "HKEY_CURRENT_USER.json";
    const std::string onDrive = drive / "Windows/Registry/HKEY_CURRENT_USER.json";
    const Step steps[] = {
        {a.path().c_str(), drive.path().c_str(), inA, u"A"},
        {b.path().c_str(), drive.path().c_str(), inB, u"<no key>"},
        {nullptr, drive.path().c_str(), onDrive, u"<no key>"},
        {"", drive.path().c_str(), onDrive, u"<no key>"},  // empty counts as unset
        {a.path().c_str(), drive.path().c_str(), inA, u"A"},  // read again from A's file
        {nullptr, b.path().c_str(), b / "Windows/Registry/HKEY_CURRENT_USER.json", u"<no key>"},
    };
    Variable driveC("ZENTA_DRIVE_C", drive.path().c_str());
    for (const Step& s : steps) {
        dir.Set(s.registryDir);
        driveC.Set(s.driveC);
        EXPECT_EQ(registry::HiveFile(HKEY_CURRENT_USER), s.file);
        EXPECT_EQ(ReadText(u"Software\\Brovek\\Place", u"Where"), s.where) << s.file;
    }
}

TEST(RegistryPlacement, TheRegionalSettingsAndFormatsFollowTheHive) {
    testing_support::TempFolder a, b;
    Variable dir("ZENTA_REGISTRY_DIR", a.path().c_str());
    RegionalSettings us = DefaultRegionalSettings();
    us.decimalSeparator = u'.';
    us.shortDateFormat = u"M/d/yyyy";
    SetRegionalSettings(us);
    EXPECT_EQ(GetFormatSettings().DecimalSeparator, u'.');

    uint64_t version = RegionalSettingsVersion();
    EXPECT_EQ(RegionalSettingsVersion(), version) << "nothing changed";
    dir.Set(b.path().c_str());
    EXPECT_NE(RegionalSettingsVersion(), version) << "another hive, other settings";
    EXPECT_EQ(GetFormatSettings().DecimalSeparator, u',') << "the defaults of an empty hive";
    EXPECT_EQ(GetFormatSettings().ShortDateFormat, UnicodeString(u"dd.MM.yyyy"));
    dir.Set(a.path().c_str());
    EXPECT_EQ(GetFormatSettings().DecimalSeparator, u'.');
    EXPECT_EQ(GetFormatSettings().ShortDateFormat, UnicodeString(u"M/d/yyyy"));
    ResetRegionalSettings();
}

// The conversions ask for the code page at every call; the environment that places the registry
// is read again only when the process changes it through the platform.
TEST(RegistryPlacement, TheCodePageFollowsTheEnvironmentOnlyWhenThePlatformChangesIt) {
    testing_support::TempFolder a, b;
    Variable dir("ZENTA_REGISTRY_DIR", a.path().c_str());
    RegionalSettings latin1 = DefaultRegionalSettings();
    latin1.ansiCodePage = CP_ISO_8859_1;
    SetRegionalSettings(latin1);
    ASSERT_EQ(codepage::AnsiCodePage(), CP_ISO_8859_1);
    const uint64_t version = RegionalSettingsVersion();

    // Behind the platform's back: not looked at, so the settings read stay in force.
    setenv("ZENTA_REGISTRY_DIR", b.path().c_str(), 1);
    EXPECT_EQ(codepage::AnsiCodePage(), CP_ISO_8859_1);
    EXPECT_EQ(RegionalSettingsVersion(), version);
    EXPECT_EQ(codepage::ToUtf16("\x80"), u"\u0080") << "ISO-8859-1 still";

    // Through the platform: the empty hive's defaults.
    dir.Set(b.path().c_str());
    EXPECT_EQ(codepage::AnsiCodePage(), CP_WINDOWS_1252);
    EXPECT_NE(RegionalSettingsVersion(), version);
    EXPECT_EQ(codepage::ToUtf16("\x80"), u"\u20AC");

    // And back: the first hive is read again.
    dir.Set(a.path().c_str());
    EXPECT_EQ(codepage::AnsiCodePage(), CP_ISO_8859_1);
    ResetRegionalSettings();
}

TEST(RegistryPlacement, FormatsFollowWhatIsSetAndWhatAnotherProgramWrites) {
    testing_support::TempFolder a;
    Variable dir("ZENTA_REGISTRY_DIR", a.path().c_str());
    struct Case {
        const char* what;
        void (*change)();
        char16_t decimal;
        char16_t thousand;
    };
    const Case cases[] = {
        {"the defaults", [] { ResetRegionalSettings(); }, u',', u'.'},
        {"set through the settings",
         [] {
             TFormatSettings f = GetFormatSettings();
             f.DecimalSeparator = u'.';
             f.ThousandSeparator = u',';
             SetFormatSettings(f);
         },
         u'.', u','},
        // A change of the regional settings is taken over whole, the process's own changes with it.
        {"written into the registry", [] { WriteText(u"Control Panel\\International", u"sThousand", u"'"); }, u',', u'\''},
        {"only the decimal separator", [] { SetDecimalSeparatorSetting(u';'); }, u';', u'\''},
        {"the defaults again", [] { ResetRegionalSettings(); }, u',', u'.'},
    };
    for (const Case& c : cases) {
        c.change();
        TFormatSettings f = GetFormatSettings();
        EXPECT_EQ(f.DecimalSeparator, c.decimal) << c.what;
        EXPECT_EQ(f.ThousandSeparator, c.thousand) << c.what;
        EXPECT_EQ(GetFormatDecimalSeparator(), c.decimal) << c.what;
        // What the program sets for itself is never written where other programs read it.
        EXPECT_EQ(GetDecimalSeparatorSetting(), u',') << c.what;
    }
}

}  // namespace
