// The version record of the add-in library.
#include "platform/win/Version.h"

// The literals join into one string of key=value lines, each closed by a newline that a new line
// needs too. FileVersion and ProductVersion use the same macro, so they cannot differ.
ZENTA_VERSION_RECORD(
    "Translation=040704B0\n"
    "CompanyName=BROVEK GmbH\n"
    "FileDescription=TORVANEX add-in for the KELDRIX ZENTA installation tester\n"
    "FileVersion=" ZENTA_FILE_VERSION "\n"
    "ProductVersion=" ZENTA_FILE_VERSION "\n"
    "InternalName=AddIn_VARN_ZENTA\n"
    "OriginalFilename=AddIn_VARN_ZENTA.dll\n"
    "ProductName=TORVANEX AddIn [KELDRIX ZENTA] installation tester\n"
    "LegalCopyright=Copyright (C) 2026 BROVEK GmbH\n"
    "Dateidatum=" ZENTA_FILE_DATE "\n"
    "Autor=BROVEK GmbH\n"
    "Builder=" ZENTA_BUILDER "\n");
