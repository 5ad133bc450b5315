// One data-set file into the complete data set: the file's text becomes the flat node list, the
// list becomes header records, selection lists and element objects linked to their parents, with
// every value translated by the instrument's translation table.
#pragma once

#include <map>
#include <string_view>
#include <utility>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "xml/VARN_M_CompleteXMLObject.h"
#include "xml/XML_NodeModel.h"

namespace VARN_M {

using TTranslationTable = std::map<UnicodeString, UnicodeString>;

class CXml_Import {
public:
    CXml_Import();
    ~CXml_Import();
    CXml_Import(const CXml_Import&) = delete;
    CXml_Import& operator=(const CXml_Import&) = delete;

    // The file is read as a data file: a .zrq container unpacked, an .xml or .orq file whole.
    // 0 when the file was read into the data set, -1 when it has no text, does not parse (the
    // reader's warning is shown) or the firmware check refused the instrument.
    int Import(CCompleteXMLObject& data, const UnicodeString& fileName, bool checkFirmware);
    // The same from the text of a data set.
    int ImportText(CCompleteXMLObject& data, const AnsiString& text, bool checkFirmware);

    // Walks the node list once; false when the firmware check refused the instrument.
    bool BuildObjects(CCompleteXMLObject& data);
    // The attribute's value (empty when missing), translated.
    AnsiString ReadAttribute(const UnicodeString& name, const XML::CAttributes& attributes) const;
    AnsiString ReadAttribute(std::u16string_view name, const XML::CAttributes& attributes) const;
    // Every form of the Ohm sign that reaches 8-bit text written as "Ohm".
    static AnsiString NormaliseOhm(const AnsiString& text);

    void SetNodes(XML::CNodes nodes) { nodes_ = std::move(nodes); }
    void SetTranslations(TTranslationTable table) { translations_ = std::move(table); }

    // Where the translation table comes from. The instrument link's loader (the working copy of
    // the translation file, refreshed from the data folder) is not part of this unit; until it
    // is connected here no value is translated, as when the translation file is missing.
    using TranslationLoader = TTranslationTable (*)();
    static void SetTranslationLoader(TranslationLoader loader);
    // Whether the instrument's firmware is supported. The instrument link decides; until its
    // check is connected here every firmware is accepted, as that check does.
    using FirmwareCheck = bool (*)(const AnsiString& firmware, const AnsiString& type);
    static void SetFirmwareCheck(FirmwareCheck check);

private:
    bool checkFirmware_ = false;
    XML::CNodes nodes_;
    TTranslationTable translations_;
};

// The translation table of a translation file's text: the elements inside "sl:TRANSLATIONS" of
// the "sl:MoFile" whose "Culture" is "de-DE", each "Key" with its text; empty keys are skipped.
TTranslationTable TranslationTableFromText(const AnsiString& text);

// Helpers of the value rules.
AnsiString ExtractFirstNumberText(const AnsiString& text);
std::pair<AnsiString, AnsiString> SplitResultValue(const AnsiString& text);

}  // namespace VARN_M
