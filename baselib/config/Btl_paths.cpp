/*
 * Works out the product's folder names and keeps them in one shared Caches object under one lock.
 * The getters build on one another: program folders start from the executable's folder and the
 * root above it, user folders from GetUserDataPath. A kept name is not worked out again until
 * ResetPathCaches, so a change on disk or in the ini values that would alter a choice shows only
 * after a reset. The same holds for SetApplicationPathForTests, which needs a reset after it once
 * names have been kept.
 */
#include "baselib/config/Btl_paths.h"


#include <map>
#include <mutex>
#include <string>

#include "baselib/config/BTL_ApplicationIni.h"
#include "baselib/config/Btl_pathsutilities.h"
#include "platform/vcl/FileNames.h"
#include "platform/win/Kernel32.h"
#include "platform/win/ShellFolders.h"

namespace BTL {
namespace {

#ifdef NDEBUG
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif
// Returned as it stands, so it has to end in a backslash like the computed folders.
const char16_t kDevelopmentProgramData[] = u"C:\\Kalvor\\ktx-dev\\EXE\\ZV\\ProgramData\\";

struct Caches {
    // Recursive because a compute function calls other getters, which take the same lock on the
    // same thread; a plain mutex would deadlock there.
    std::recursive_mutex lock;
    std::map<std::string, UnicodeString> values;
    // One entry per name: the last argument and its result.
    std::map<std::string, std::pair<UnicodeString, UnicodeString>> byArgument;
    // ResetPathCaches leaves this alone, so a test folder outlives a reset; while it is empty the
    // running executable counts.
    UnicodeString applicationOverride;
    UnicodeString replication;
    bool haveTempA = false;
    AnsiString tempA;
};

Caches& C() {
    // Built on first use, so a getter also works while static objects of other units are still
    // being constructed.
    static Caches c;
    return c;
}

// Computes a value once and keeps it.
template <typename F>
UnicodeString Kept(const char* name, F compute) {
    // The name is the cache key, so two getters using the same name here would share one folder.
    // The value is stored only after compute returns; if it throws, nothing is kept and the next
    // call tries again.
    std::lock_guard<std::recursive_mutex> lock(C().lock);
    auto it = C().values.find(name);
    if (it != C().values.end()) return it->second;
    UnicodeString v = compute();
    C().values[name] = v;
    return v;
}

// Recomputes only for an argument other than the last one.
template <typename F>
UnicodeString ByArgument(const char* name, const UnicodeString& argument, F compute) {
    std::lock_guard<std::recursive_mutex> lock(C().lock);
    auto it = C().byArgument.find(name);
    // The arguments A, A, B, A compute three times, as B pushes out the result for A.
    if (it != C().byArgument.end() && it->second.first == argument) return it->second.second;
    UnicodeString v = compute();
    C().byArgument[name] = {argument, v};
    return v;
}

UnicodeString Created(const UnicodeString& folder) {
    // Missing parent folders are made too. The name comes back whether or not the folder could be
    // made.
    ForceDirectories(folder);
    return folder;
}

// True when a file can be made in the folder, or, while it does not exist, in the nearest folder
// above it that does (where the folder would be made). Nothing is left behind.
bool TakesFiles(UnicodeString folder) {
    while (!folder.IsEmpty() && !DirectoryExists(folder)) {
        UnicodeString parent = BTL::ExtractFilePath(DelPathDelimiter(folder));
        // A step up that no longer changes the name means there is nothing above; without this
        // test the loop would not end on a missing drive.
        if (parent == folder) return false;
        folder = parent;
    }
    if (folder.IsEmpty()) return false;
    char16_t probe[MAX_PATH] = {};
    // With 0 as its number the call really creates the file, which proves that the folder can be
    // written to and makes the delete below necessary.
    if (GetTempFileNameW(folder.c_str(), u"zen", 0, probe) == 0) return false;
    DeleteFileW(probe);
    return true;
}

UnicodeString UserFolder(const char* name, const char16_t* sub) {
    // The folder is made only while the value is computed; if it is deleted later, this getter
    // does not make it again until a reset.
    return Kept(name, [&] { return Created(GetUserDataPath() + sub); });
}

}  // namespace

void ResetPathCaches() {
    std::lock_guard<std::recursive_mutex> lock(C().lock);
    C().values.clear();
    C().byArgument.clear();
    // A folder given to SetReplicationPath is dropped as well, and the default applies again.
    C().replication = UnicodeString();
    C().haveTempA = false;
}

void SetApplicationPathForTests(const UnicodeString& folder) {
    std::lock_guard<std::recursive_mutex> lock(C().lock);
    // The other getters append names directly to this folder, so the delimiter must be in place.
    C().applicationOverride = folder.IsEmpty() ? folder : AddPathDelimiter(folder);
}

UnicodeString GetApplicationPath() {
    return Kept("app", [] {
        if (!C().applicationOverride.IsEmpty()) return C().applicationOverride;
        char16_t buf[4096];
        // A null module means the running executable. The result counts the characters copied, so
        // a failure (0) gives an empty text.
        DWORD n = GetModuleFileNameW(nullptr, buf, 4096);
        return BTL::ExtractFilePath(UnicodeString(buf, static_cast<int>(n)));
    });
}

UnicodeString GetBinPath() { return GetApplicationPath(); }

UnicodeString GetRootPath() {
    return Kept("root", [] {
        UnicodeString exe = GetApplicationPath();
        int last = exe.LastDelimiter(u"\\");
        if (last > 0) exe = exe.SubString(1, last - 1);
        return BTL::ExtractFilePath(exe);
    });
}

UnicodeString GetHelpPath() {
    return Kept("help", [] { return GetApplicationPath() + u"Help\\"; });
}
UnicodeString GetAddInsPath() {
    return Kept("addins", [] { return GetRootPath() + u"AddIns\\"; });
}
UnicodeString GetUserRightsManagerAddInPath() {
    return Kept("urm", [] { return GetRootPath() + u"UserRightsManager\\"; });
}
UnicodeString GetPrintingAddInsPath() {
    return Kept("printing", [] { return GetRootPath() + u"PrintingAddIns\\"; });
}
UnicodeString GetPluginsPath() {
    return Kept("plugins", [] { return GetRootPath() + u"Plugins\\"; });
}

UnicodeString GetProgramDataPath() {
    return Kept("programdata", [] {
        UnicodeString p = GetRootPath() + u"ProgramData\\";
        // The developers' folder serves a development build only; an installed one keeps its own.
        if (kDevelopmentBuild && !DirectoryExists(p)) return UnicodeString(kDevelopmentProgramData);
        return p;
    });
}

UnicodeString GetProductPath() {
    return Kept("product", [] { return GetProgramDataPath() + u"Product\\"; });
}
UnicodeString GetProgramIDSPath() {
    return Kept("ids", [] { return GetProgramDataPath() + u"IDS\\"; });
}
UnicodeString GetProgramIniPath() {
    return Kept("programini", [] { return GetProgramDataPath() + u"Ini\\"; });
}
UnicodeString GetProgramStylesPath() {
    return Kept("styles", [] { return GetProgramDataPath() + u"Styles\\"; });
}
UnicodeString GetIconsPath() {
    return Kept("icons", [] { return GetProgramDataPath() + u"Icons\\"; });
}

UnicodeString GetTestDataPath() {
    return Kept("testdata", [] {
        UnicodeString candidate = GetShellPath(CSIDL_COMMON_DOCUMENTS) + u"KALVOR\\TestData\\";
        // The shared documents folder wins only if it exists when the value is computed.
        return DirectoryExists(candidate) ? candidate : GetRootPath() + u"TestData\\";
    });
}

UnicodeString GetProgramFilesPath() { return GetShellPath(CSIDL_PROGRAM_FILES); }

UnicodeString GetUserDataPath() {
    return Kept("userdata", [] {
        const CApplicationIni& app = CApplicationIni::Get();
        // A prescribed folder that does not exist is passed over, not created.
        if (!app.UserDataPath.IsEmpty() && DirectoryExists(app.UserDataPath)) return AddPathDelimiter(app.UserDataPath);
        UnicodeString sub = app.UserDataSubPath;
        if (sub.IsEmpty()) sub = u"KALVOR\\" + ::ExtractFileName(DelPathDelimiter(GetRootPath()));
        // A location of 0 counts as not set.
        int location = app.UserDataLocation ? app.UserDataLocation : CSIDL_COMMON_DOCUMENTS;
        UnicodeString candidate = AddPathDelimiter(GetShellPath(location) + sub);
        if (DirectoryExists(candidate)) return candidate;
        UnicodeString product = GetRootPath() + u"UserData\\";
        // The folder need not exist yet; it is enough that it could be made. Only its name is
        // returned, and the getters that use Created make it later.
        if (TakesFiles(product)) return product;
        // A shared installation that this user may not write to: the user's own data folder, so
        // that settings and working files still persist.
        UnicodeString own = GetShellPath(CSIDL_LOCAL_APPDATA);
        // When the platform names no such folder, the folder beside the program is the last
        // resort.
        return own.IsEmpty() ? product : AddPathDelimiter(own + sub);
    });
}

// Nothing is kept, so the folder is made again on each call if it is gone; the result ends in a
// backslash only if subPath does.
UnicodeString GetUserDataPath(const UnicodeString& subPath) { return Created(GetUserDataPath() + subPath); }

UnicodeString GetUserIniPath() { return UserFolder("userini", u"Ini\\"); }
UnicodeString GetUserFRPath() {
    // Only the name is built; no folder is made here.
    return Kept("userfr", [] { return GetUserDataPath() + u"FR\\"; });
}
UnicodeString GetUserI18NPath() { return UserFolder("i18n", u"I18N\\"); }
UnicodeString GetUserSisulizerPath() { return UserFolder("sisulizer", u"Sisulizer\\"); }
UnicodeString GetUserFilterPath() { return UserFolder("filter", u"Filter\\"); }
UnicodeString GetUserDBColumnsPath() { return UserFolder("columns", u"Columns\\"); }
UnicodeString GetUserDBColumnsPath(const UnicodeString& subFolder) {
    // The name "columns" also serves the getter without a parameter, which does not clash because
    // Kept and ByArgument use separate maps.
    return ByArgument("columns", subFolder, [&] { return Created(GetUserDBColumnsPath() + subFolder + u"\\"); });
}
UnicodeString GetUserFormIniPath() { return UserFolder("formini", u"FormIni\\"); }
UnicodeString GetUserDBGridPath() { return UserFolder("grd", u"Grd\\"); }
UnicodeString GetUserAddInDataPath() { return UserFolder("addindata", u"AddIns\\"); }
UnicodeString GetLogPath() { return UserFolder("log", u"Log\\"); }
UnicodeString GetProfilerPath() { return UserFolder("profiler", u"Profiler\\"); }
UnicodeString GetUserDBPath() {
    return Kept("userdb", [] { return GetUserDataPath() + u"DB\\"; });
}
UnicodeString GetCustomDBDefPath(const UnicodeString& subFolder) {
    return ByArgument("custdbdef", subFolder, [&] { return Created(GetUserDBPath() + subFolder + u"\\CustDBDef\\"); });
}
UnicodeString GetCustomFormDefPath(const UnicodeString& subFolder) {
    return ByArgument("custformdef", subFolder,
                      [&] { return Created(GetUserDBPath() + subFolder + u"\\CustFormDef\\"); });
}
// Ends without a backslash: the name Main gives DB\SchemaCache_Main.
UnicodeString GetDBSchemaCacheDir(const UnicodeString& name) { return Created(GetUserDBPath() + u"SchemaCache_" + name); }

// Shares its name with the Win32 function but gives a folder below the user data, not the
// system's.
UnicodeString GetTempPathW() { return UserFolder("temp", u"Temp\\"); }

AnsiString GetTempPathA() {
    std::lock_guard<std::recursive_mutex> lock(C().lock);
    // Kept apart from the map because that holds wide strings only; the flag tells whether tempA
    // is filled.
    if (!C().haveTempA) {
        C().tempA = AnsiString(Created(GetUserDataPath() + u"Temp\\"));
        C().haveTempA = true;
    }
    return C().tempA;
}

UnicodeString GetExportPath() {
    return Kept("export", [] { return Created(GetTempPathW() + u"Export\\"); });
}
UnicodeString GetTempUnitTestPath() {
    return Kept("unittest", [] { return Created(GetTempPathW() + u"UnitTest\\"); });
}
UnicodeString GetReplicationTempPath() {
    return Kept("replica", [] { return Created(GetTempPathW() + u"Replica\\"); });
}

void SetReplicationPath(const UnicodeString& folder) {
    // A blank text clears the setting, so the next GetReplicationPath falls back to the default.
    UnicodeString f = folder.Trim();
    if (!f.IsEmpty()) f = AddPathDelimiter(f);
    std::lock_guard<std::recursive_mutex> lock(C().lock);
    C().replication = f;
}

UnicodeString GetReplicationPath() {
    std::lock_guard<std::recursive_mutex> lock(C().lock);
    // Only the default folder is created here; one that was set is returned as it is, and
    // GetReplicationDir makes it when needed.
    if (C().replication.IsEmpty()) C().replication = Created(GetUserDataPath() + u"Replication\\");
    return C().replication;
}

UnicodeString GetReplicationDir(const UnicodeString& subPath) { return Created(GetReplicationPath() + subPath); }
UnicodeString GetReplicationPath(const UnicodeString& subPath) { return AddPathDelimiter(GetReplicationDir(subPath)); }
UnicodeString GetReplicationTemp2Path() { return GetReplicationPath(u"Temp"); }

}  // namespace BTL
