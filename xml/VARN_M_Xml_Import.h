// One data-set file into the complete data set: the file's text becomes the flat node list, the
// list becomes header records, selection lists and element objects linked to their parents, with
// every value translated by the instrument's translation table.
#pragma once

#include <map>
#include <string_view>
#include <utility>

#include "baselib/forms/BTL_FormCreator.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "instrument/VARN_M_Connection.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/win/CodePage.h"
#include "xml/VARN_M_CompleteXMLObject.h"
#include "xml/XML_NodeModel.h"

namespace VARN_M {

// The instrument link's translation table: key text to translated text.
using TTranslationTable = CTranslationTable;

// Why a read failed, for a caller that tells the user itself: told when the user was shown it
// already (a container's box names the file and its problem), else the reader's reason, if any.
struct CReadFailure {
    bool told = false;
    UnicodeString reason;
};

class CXml_Import {
public:
    CXml_Import();
    ~CXml_Import();
    CXml_Import(const CXml_Import&) = delete;
    CXml_Import& operator=(const CXml_Import&) = delete;

    // 0 when the file was read into the data set, -1 when it has no text, does not parse (the
    // reader's warning is shown) or the firmware check refused the instrument. The translation
    // table is the working copy of the instrument's translation file, refreshed from the add-in's
    // data folder when it gives none. The progress form shows the phase meanwhile; a Cancel
    // pressed on it ends the import with the form's cancel value.
    int Import(CCompleteXMLObject& data, const UnicodeString& fileName, bool checkFirmware);
    // From now on a text that does not parse shows no warning: its reason goes to the failure.
    void TellFailuresTo(CReadFailure& failure) { failure_ = &failure; }
    // The same from the text of a data set, with the translation table given by SetTranslations.
    int ImportText(CCompleteXMLObject& data, const AnsiString& text, bool checkFirmware);

    // Walks the node list once, freeing each node once taken (the list is empty afterwards); false
    // when the firmware check refused the instrument.
    bool BuildObjects(CCompleteXMLObject& data);
    // The attribute's value (empty when missing), translated.
    AnsiString ReadAttribute(const UnicodeString& name, const XML::CAttributes& attributes) const;
    AnsiString ReadAttribute(std::u16string_view name, const XML::CAttributes& attributes) const;
    // Every form of the Ohm sign that reaches 8-bit text written as "Ohm".
    static AnsiString NormaliseOhm(const AnsiString& text);

    void SetNodes(XML::CNodes nodes) { nodes_ = std::move(nodes); }
    void SetTranslations(TTranslationTable table) { translations_ = std::move(table); }
    const TTranslationTable& Translations() const { return translations_; }

    // The firmware check in force is the instrument link's; a test may put another in its place
    // (null restores the instrument link's).
    using FirmwareCheck = bool (*)(const AnsiString& firmware, const AnsiString& type);
    static void SetFirmwareCheck(FirmwareCheck check);

private:
    class Walk;
    bool ParseText(const AnsiString& text);
    // The value's translation when the table has one, else the value.
    AnsiString Translated(AnsiString value) const;
    void LoadTranslations();

    bool checkFirmware_ = false;
    CReadFailure* failure_ = nullptr;
    UINT ansiCodePage_ = CP_ACP;  // the walk's code page
    XML::CNodes nodes_;
    TTranslationTable translations_;
    BTL::GAuto_FormPtr<TDLG_PROGRESSBAR> progress_;
};

}  // namespace VARN_M
