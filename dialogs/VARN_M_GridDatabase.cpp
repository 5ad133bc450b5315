/*
 * Gives the grid dialogs a fresh SQLite database by copying a template into the working folder and
 * connecting to the copy. Changes made through the connection therefore stay out of the template
 * and are lost at the next call.
 */
#include "dialogs/VARN_M_GridDatabase.h"

#include "addin/AW_AAddIn.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "dialogs/VARN_M_DialogTexts.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {

UnicodeString GridDatabaseCopyPath() { return GetWorkingFileName(kTempDatabaseFile); }

UnicodeString GridDatabaseTemplatePath() {
    AW::AAddIn* addIn = AW::AAddIn::Current();
    // Without a current add-in the path is the bare file name, which Windows resolves against the
    // current directory.
    return (addIn ? addIn->GetAddInPath() : UnicodeString()) + kTempDatabaseFile;
}

void ConnectGridDatabase(TUniConnection& connection) {
    UnicodeString copy = GridDatabaseCopyPath();
    UnicodeString source = GridDatabaseTemplatePath();
    // CopyFileW does not create missing folders, so this comes first.
    ForceDirectories(ExtractFilePath(copy));
    // Without the template the working copy would be an empty database: say so at once.
    if (!FileExists(source)) throw Exception(DialogText(texts::kTemplateDatabaseMissing) + source);
    // FALSE lets the copy replace an existing file.
    if (!CopyFileW(source.c_str(), copy.c_str(), FALSE))
        throw Exception(DialogText(texts::kTemplateDatabaseNotCopied) + copy);
    connection.Disconnect();
    connection.ProviderName = u"SQLite";
    connection.Database = copy;
    // The SQLite library is taken from the template's folder, not the working folder.
    connection.SpecificOptions[u"ClientLibrary"] = ExtractFilePath(source) + u"sqlite3.dll";
    connection.Connect();
}

}  // namespace VARN_M
