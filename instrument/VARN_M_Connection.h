// What the import and export commands call to talk to the instrument: find it (with the progress
// form and the error boxes), read its data set and translation file, and turn the stored
// translation file into the translation table.
#pragma once

#include <map>

#include "instrument/VARN_M_Driver.h"

namespace VARN_M {

using CTranslationTable = std::map<UnicodeString, UnicodeString>;

// The driver slot is the command's pointer to its driver: created here when empty, deleted and
// emptied after every read-out, failed detection and cancel.
bool ConnectInstrument(CDriver*& slot, IProgress& form, bool forExport);
bool ReadInstrumentData(UnicodeString& out, CDriver*& slot, IProgress& form);
bool ReadLanguageFile(CDriver*& slot, IProgress& form);
CTranslationTable LoadTranslationTable(IProgress& form);
CTranslationTable ParseTranslationTable(const AnsiString& text, IProgress& form);
bool IsFirmwareSupported(const AnsiString& first, const AnsiString& second);
// The user's cancel of a transfer: the phase ends, the instrument is told to stop while the form
// says that its answer is awaited, and the driver is deleted.
void AbortTransfer(CDriver*& slot, IProgress& form);

}  // namespace VARN_M
