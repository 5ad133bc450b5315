// The product's folder layout: every folder from three anchors (the running executable's
// folder, the installation root above it, the per-user data folder that Application.ini may
// prescribe). Results end in a backslash; those without a parameter are computed once and kept.
// Folders below the user data are created on first use; program folders never.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

UnicodeString GetApplicationPath();
UnicodeString GetBinPath();
UnicodeString GetRootPath();
UnicodeString GetHelpPath();
UnicodeString GetAddInsPath();
UnicodeString GetUserRightsManagerAddInPath();
UnicodeString GetPrintingAddInsPath();
UnicodeString GetPluginsPath();
// root + "ProgramData\"; a development build falls back to the developers' folder when that is missing.
UnicodeString GetProgramDataPath();
UnicodeString GetProductPath();
UnicodeString GetProgramIDSPath();
UnicodeString GetProgramIniPath();
UnicodeString GetProgramStylesPath();
UnicodeString GetIconsPath();
UnicodeString GetTestDataPath();
UnicodeString GetProgramFilesPath();

UnicodeString GetUserDataPath();
UnicodeString GetUserDataPath(const UnicodeString& subPath);
UnicodeString GetUserIniPath();
UnicodeString GetUserFRPath();
UnicodeString GetUserI18NPath();
UnicodeString GetUserSisulizerPath();
UnicodeString GetUserFilterPath();
UnicodeString GetUserDBColumnsPath();
UnicodeString GetUserDBColumnsPath(const UnicodeString& subFolder);
UnicodeString GetUserFormIniPath();
UnicodeString GetUserDBGridPath();
UnicodeString GetUserAddInDataPath();
UnicodeString GetLogPath();
UnicodeString GetProfilerPath();
UnicodeString GetUserDBPath();
UnicodeString GetCustomDBDefPath(const UnicodeString& subFolder);
UnicodeString GetCustomFormDefPath(const UnicodeString& subFolder);
UnicodeString GetDBSchemaCacheDir(const UnicodeString& name);
UnicodeString GetTempPathW();
AnsiString GetTempPathA();
UnicodeString GetExportPath();
UnicodeString GetTempUnitTestPath();
UnicodeString GetReplicationTempPath();

void SetReplicationPath(const UnicodeString& folder);
UnicodeString GetReplicationPath();
UnicodeString GetReplicationDir(const UnicodeString& subPath);
UnicodeString GetReplicationPath(const UnicodeString& subPath);
UnicodeString GetReplicationTemp2Path();

// The folder of a shell folder number with a trailing backslash; empty when the platform does not know it.
// Defined with the system utilities.
UnicodeString GetShellPath(int csidl);

// For tests and tools: forget every kept folder, and take another executable folder as anchor
// (empty: the running executable again).
void ResetPathCaches();
void SetApplicationPathForTests(const UnicodeString& folder);

}  // namespace BTL
