// What the import and export commands call to talk to the instrument: find it (with the progress
// form and the error boxes), read its data set and translation file, and turn the stored
// translation file into the translation table.
#pragma once

#include <map>
#include <memory>

#include "instrument/VARN_M_Driver.h"

namespace VARN_M {

using CTranslationTable = std::map<UnicodeString, UnicodeString>;

// The driver slot is the command's own driver: made here when empty, dropped after every
// read-out, failed detection and cancel.
bool ConnectInstrument(std::unique_ptr<CDriver>& slot, IProgress& form, bool forExport);
bool ReadInstrumentData(UnicodeString& out, std::unique_ptr<CDriver>& slot, IProgress& form);
bool ReadLanguageFile(std::unique_ptr<CDriver>& slot, IProgress& form);
CTranslationTable LoadTranslationTable(IProgress& form);
CTranslationTable ParseTranslationTable(const AnsiString& text, IProgress& form);
bool IsFirmwareSupported(const AnsiString& first, const AnsiString& second);
// The user's cancel of a transfer: the phase ends, the instrument is told to stop while the form
// says that its answer is awaited, and the driver is dropped.
void AbortTransfer(std::unique_ptr<CDriver>& slot, IProgress& form);

}  // namespace VARN_M
