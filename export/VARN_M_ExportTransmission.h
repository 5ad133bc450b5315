// The transmission that the installation and machine exports share.
#pragma once

#include <memory>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

class CDriver;
class CExportProgress;

// The content of the stored file (a container's entry, an XML file as it is); true when not empty.
bool LoadExportText(const UnicodeString& fileName, AnsiString& text);
// Uploads the text as the database and, once it was accepted, the sequences; a cancel sends
// "XML:ABORT". The driver is dropped on every path. True when the instrument took the database.
// The machine export keeps its connection phase shown until the upload starts its own.
bool TransmitExport(const AnsiString& text, std::unique_ptr<CDriver>& driver, CExportProgress& progress, bool machines);

}  // namespace VARN_M
