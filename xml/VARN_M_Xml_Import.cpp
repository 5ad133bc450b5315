#include "xml/VARN_M_Xml_Import.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "addin/AWU_AAddIn.h"
#include "baselib/config/Btl_paths.h"
#include "instrument/VARN_M_Container.h"
#include "instrument/VARN_M_DriverServices.h"
#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"
#include "xml/XML_DLG_XMLReadWriter.h"

namespace VARN_M {
namespace {

CXml_Import::FirmwareCheck gFirmwareCheck = nullptr;

// The translation file the add-in ships in its data folder.
constexpr const char16_t* kShippedTranslationFile = u"TranslationFile.zrq";

// The order number that is never subject to the firmware check.
const AnsiString kUncheckedOrderNo("T863P");

using codepage::IsAscii;

// The code page is given by the walk, which asks for it once instead of once per value; CP_ACP
// asks every time.
AnsiString ToAnsi(const UnicodeString& s, UINT codePage) {
    if (IsAscii(s.str())) return AnsiString(std::string(s.str().begin(), s.str().end()));
    return AnsiString(codepage::FromUtf16(s.view(), codePage));
}

UnicodeString FromAnsi(const AnsiString& s, UINT codePage) {
    for (char c : s.str())
        if (static_cast<unsigned char>(c) >= 0x80) return UnicodeString(codepage::ToUtf16(s.view(), codePage));
    return UnicodeString(std::u16string(s.str().begin(), s.str().end()));
}

AnsiString NewBracedGuid(UINT codePage) {
    return ToAnsi(CreateGuidText(), codePage);
}

// The instrument link's value helpers work on wide text; the data set's texts are 8-bit.
AnsiString FirstNumber(const AnsiString& text, UINT codePage) {
    return ToAnsi(ExtractFirstNumber(FromAnsi(text, codePage)), codePage);
}

std::pair<AnsiString, AnsiString> SplitValue(const AnsiString& text, UINT codePage) {
    // Empty text has neither, and many limits are empty.
    if (text.IsEmpty()) return {};
    auto [number, unit] = SplitValueAndUnit(FromAnsi(text, codePage));
    return {ToAnsi(number, codePage), ToAnsi(unit, codePage)};
}

void ReplaceEvery(std::string& s, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        at += to.size();
    }
}

// A unit attribute as the unit part of a value is written: Ohm spelled out, no blanks around.
AnsiString UnitText(const AnsiString& unit, UINT codePage) {
    // ASCII is the same in every code page, and most units are ASCII by now ("?" for the Ohm
    // sign): spelled out and trimmed as it stands.
    bool ascii = true;
    for (char c : unit.str())
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        std::string s = unit.str();
        if (const size_t at = s.find('?'); at != std::string::npos) s.replace(at, 1, "Ohm");
        return AnsiString(std::move(s)).Trim();
    }
    return ToAnsi(ReplaceFirst(FromAnsi(CXml_Import::NormaliseOhm(unit), codePage), u"?", u"Ohm").Trim(), codePage);
}

// The attribute names, made once.
template <typename T>
using FieldList = std::vector<std::pair<std::u16string_view, AnsiString T::*>>;

// What a node of each name makes.
enum class Row {
    None,  // a name that makes nothing
    Root,
    TestDevice,
    Config,
    Profiles,
    Profile,
    Cultures,
    Culture,
    Regions,
    Region,
    System,
    Hardware,
    Boards,
    Board,
    Display,
    SelectionLists,
    SelectionList,
    ListItem,
    Database,
    Customer,
    Building,
    Cabinet,
    Rcd,
    Rcm,
    Circuit,
    Rcbo,
    EpConductor,
    EpBusbar,
    Equipment,
    Measurement,
    Parameter,
    Result,
    Verification,
    Report,
    Machine,
    Grounding,
    Imd,
    MeasuringPoint
};

const std::unordered_map<UnicodeString, Row>& Rows() {
    static const std::unordered_map<UnicodeString, Row> rows{
        {u"KELDRIX_M", Row::Root},
        {u"TESTDEVICE", Row::TestDevice},
        {u"CONFIG", Row::Config},
        {u"PROFILES", Row::Profiles},
        {u"PROFILE", Row::Profile},
        {u"CULTURES", Row::Cultures},
        {u"CULTURE", Row::Culture},
        {u"REGIONS", Row::Regions},
        {u"REGION", Row::Region},
        {u"SYSTEM", Row::System},
        {u"HARDWARE", Row::Hardware},
        {u"BOARDS", Row::Boards},
        {u"BOARD", Row::Board},
        {u"DISPLAY", Row::Display},
        {u"SELECTIONLISTS", Row::SelectionLists},
        {u"SELECTIONLIST", Row::SelectionList},
        {u"LISTITEM", Row::ListItem},
        {u"DATABASE", Row::Database},
        {u"CUSTOMER", Row::Customer},
        {u"BUILDING", Row::Building},
        {u"INSTALLATION", Row::Building},
        {u"DISTRIBUTIONCABINET", Row::Cabinet},
        {u"RCD", Row::Rcd},
        {u"RCM", Row::Rcm},
        {u"CIRCUIT", Row::Circuit},
        {u"RCBO", Row::Rcbo},
        {u"EP_CONDUCTOR", Row::EpConductor},
        {u"EP_BUSBAR", Row::EpBusbar},
        {u"ELECTRICALEQUIPMENT", Row::Equipment},
        {u"MEASUREMENT", Row::Measurement},
        {u"PARAMETER", Row::Parameter},
        {u"TRANSLATEABLEPARAMETER", Row::Parameter},
        {u"UNTRANSLATEABLEPARAMETER", Row::Parameter},
        {u"RESULT", Row::Result},
        {u"VERIFICATION", Row::Verification},
        {u"REPORT", Row::Report},
        {u"MACHINE", Row::Machine},
        {u"GROUNDING", Row::Grounding},
        {u"IMD", Row::Imd},
        {u"MEASURINGPOINT", Row::MeasuringPoint},
    };
    return rows;
}

// The rows that make an element object of the data set's database part.
bool IsElementObject(Row row) {
    return row >= Row::Customer && row != Row::Parameter && row != Row::Result && row != Row::Verification;
}

// Room in a measurement's lists for the records that follow it in the list: its children come
// right after it. The count stops at the first node that is no record and does not look at
// parents, so a record nested elsewhere that happens to follow only leaves a little room unused.
void ReserveRecords(CMeasurementObject& measurement, size_t at, const std::vector<Row>& rows) {
    size_t parameters = 0, results = 0, verifications = 0;
    for (size_t i = at + 1; i < rows.size(); ++i) {
        if (rows[i] == Row::Parameter)
            ++parameters;
        else if (rows[i] == Row::Result)
            ++results;
        else if (rows[i] == Row::Verification)
            ++verifications;
        else
            break;
    }
    measurement.ParameterList.reserve(measurement.ParameterList.size() + parameters);
    measurement.ResultList.reserve(measurement.ResultList.size() + results);
    measurement.VerificationList.reserve(measurement.VerificationList.size() + verifications);
}

}  // namespace

CXml_Import::CXml_Import() = default;
CXml_Import::~CXml_Import() = default;

void CXml_Import::SetFirmwareCheck(FirmwareCheck check) {
    gFirmwareCheck = check;
}

AnsiString CXml_Import::NormaliseOhm(const AnsiString& text) {
    // Every form starts with a byte above ASCII; most values have none.
    bool ascii = true;
    for (char c : text.str())
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return text;
    std::string s = text.str();
    ReplaceEvery(s, "\xE2\x84\xA6", "Ohm");
    ReplaceEvery(s, "\xC3\xA2\xE2\x80\x9E\xC2\xA6", "Ohm");
    ReplaceEvery(s, "\xC3\x8E\xC2\xA9", "Ohm");
    return AnsiString(std::move(s));
}

AnsiString CXml_Import::ReadAttribute(const UnicodeString& name, const XML::CAttributes& attributes) const {
    return ReadAttribute(name.view(), attributes);
}

AnsiString CXml_Import::ReadAttribute(std::u16string_view name, const XML::CAttributes& attributes) const {
    // As FindAttributeValue, without making a text of the name for every lookup.
    for (const XML::CAttribute& a : attributes.List()) {
        if (a.GetName().view() != name) continue;
        if (a.ValueIsEmpty()) return AnsiString();
        AnsiString value = a.AnsiValue(ansiCodePage_);
        if (translations_.empty()) return value;
        auto it = translations_.find(FromAnsi(value, ansiCodePage_));
        return it == translations_.end() ? value : ToAnsi(it->second, ansiCodePage_);
    }
    return AnsiString();
}

int CXml_Import::Import(CCompleteXMLObject& data, const UnicodeString& fileName, bool checkFirmware) {
    // The bar runs towards its end by itself over a minute; the phase ends on every way out.
    progress_->PrepareXmlImport(60);
    progress_->SetPositionDelayed(progress_->GetMax(), 60000, 1000);
    progress_->StartPhase();
    struct PhaseStop {
        TDLG_PROGRESSBAR* form;
        ~PhaseStop() { form->StopPhase(); }
    } phaseStop{progress_};
    checkFirmware_ = checkFirmware;
    AnsiString text = LoadDataFileText(fileName);
    if (text.IsEmpty() || !ParseText(text)) return -1;
    LoadTranslations();
    return BuildObjects(data) ? 0 : -1;
}

int CXml_Import::ImportText(CCompleteXMLObject& data, const AnsiString& text, bool checkFirmware) {
    checkFirmware_ = checkFirmware;
    if (text.IsEmpty() || !ParseText(text)) return -1;
    return BuildObjects(data) ? 0 : -1;
}

bool CXml_Import::ParseText(const AnsiString& text) {
    XML::TDLG_XMLReadWriter reader(nullptr, false);
    if (!reader.ReadXml(text, true)) return false;
    nodes_ = reader.TakeNodes();
    return true;
}

void CXml_Import::LoadTranslations() {
    CProgressBarForm form(*progress_);
    translations_ = LoadTranslationTable(form);
    if (!translations_.empty()) return;
    // No working copy (or an empty one): the shipped file takes its place. A copy that fails
    // leaves the values untranslated, which is what a missing translation file means.
    AWU::AAddIn* addIn = AWU::AAddIn::CurrentFramework();
    if (!addIn) return;
    const UnicodeString source = addIn->GetDataPath(true) + kShippedTranslationFile;
    const UnicodeString copy = WorkingFileNameIn(BTL::GetTempPathW(), kTempLanguageFile);
    if (!CopyFileW(source.c_str(), copy.c_str(), FALSE)) return;
    translations_ = LoadTranslationTable(form);
}

bool CXml_Import::BuildObjects(CCompleteXMLObject& data) {
    // Asked once for the walk; a lookup outside a walk asks for itself.
    ansiCodePage_ = codepage::AnsiCodePage();
    struct CodePageReset {
        UINT& codePage;
        ~CodePageReset() { codePage = CP_ACP; }
    } codePageReset{ansiCodePage_};
    // The walk's own map, keyed by the nodes' guid texts, which outlive the walk. While the data
    // set's index held nothing before the walk, both maps hold the same keys and objects at every
    // step, so the index serves for both.
    CObjectPtrMap& index = data.Database.GuidIndex;
    const bool ownMap = !index.empty();
    std::unordered_map<std::u16string_view, CStr_DBBase*> guids;
    if (ownMap) guids.reserve(nodes_.size());
    auto findParent = [&](const UnicodeString& guid) -> CStr_DBBase* {
        if (ownMap) {
            auto p = guids.find(guid.view());
            return p == guids.end() ? nullptr : p->second;
        }
        auto p = index.find(guid);
        return p == index.end() ? nullptr : p->second;
    };
    // What each node makes, found once; and room for every element object at once instead of
    // growing as they come.
    std::vector<Row> rows(nodes_.size(), Row::None);
    {
        size_t objects = 0;
        for (size_t at = 0; at < nodes_.size(); ++at) {
            auto found = Rows().find(nodes_[at].GetName());
            if (found == Rows().end()) continue;
            rows[at] = found->second;
            if (IsElementObject(found->second)) ++objects;
        }
        index.reserve(index.size() + objects);
        data.Database.ObjectList.reserve(data.Database.ObjectList.size() + objects);
    }
    int installations = 0;
    int machines = 0;
    const UnicodeString* lastParentGuid = nullptr;
    CStr_DBBase* lastParent = nullptr;
    const XML::CAttributes* current = nullptr;

    auto read = [&](std::u16string_view name) { return ReadAttribute(name, *current); };
    auto fill = [&](auto& target, const auto& fields) {
        for (const auto& [name, member] : fields)
            target.*member = read(name);
    };
    constexpr std::u16string_view kDbno(u"dbno"), kGuid(u"guid"), kId(u"id"), kTxt(u"txt"),
        kComment(u"comment"), kCrossSection(u"crosssection"),
        kCircuitCharacteristic(u"circuitcharacteristic");

    static const FieldList<CStr_Root> rootFields{{u"version", &CStr_Root::version},
                                                 {u"date", &CStr_Root::date},
                                                 {u"language", &CStr_Root::language},
                                                 {u"country", &CStr_Root::country}};
    static const FieldList<CStr_TESTDEVICE> deviceFields{
        {u"manufacturer", &CStr_TESTDEVICE::manufacturer},
        {u"type", &CStr_TESTDEVICE::type},
        {u"orderno", &CStr_TESTDEVICE::orderno},
        {u"serialno", &CStr_TESTDEVICE::serialno},
        {u"firmware", &CStr_TESTDEVICE::firmware},
        {u"hardware", &CStr_TESTDEVICE::hardware},
        {u"calibdate", &CStr_TESTDEVICE::calibdate},
        {u"recalibdate", &CStr_TESTDEVICE::recalibdate},
        {u"adjustmentdate", &CStr_TESTDEVICE::adjustmentdate},
        {u"protocol", &CStr_TESTDEVICE::protocol},
        {u"xml", &CStr_TESTDEVICE::xml}};
    static const FieldList<CStr_CONFIG> configFields{{u"version", &CStr_CONFIG::version},
                                                     {u"level", &CStr_CONFIG::level},
                                                     {u"size", &CStr_CONFIG::size},
                                                     {u"language", &CStr_CONFIG::language},
                                                     {u"country", &CStr_CONFIG::country}};
    static const FieldList<CStr_PROFILES> profilesFields{{u"id", &CStr_PROFILES::id},
                                                         {u"txt", &CStr_PROFILES::txt},
                                                         {u"info", &CStr_PROFILES::info},
                                                         {u"count", &CStr_PROFILES::count},
                                                         {u"selected", &CStr_PROFILES::selected},
                                                         {u"default", &CStr_PROFILES::default_}};
    static const FieldList<CStr_PROFILE> profileFields{
        {u"id", &CStr_PROFILE::id},
        {u"txt", &CStr_PROFILE::txt},
        {u"root", &CStr_PROFILE::root},
        {u"customer", &CStr_PROFILE::customer},
        {u"building", &CStr_PROFILE::building},
        {u"distributioncabinet", &CStr_PROFILE::distributioncabinet},
        {u"rcd", &CStr_PROFILE::rcd},
        {u"circuit", &CStr_PROFILE::circuit},
        {u"measurement", &CStr_PROFILE::measurement},
        {u"electricalequipment", &CStr_PROFILE::electricalequipment}};
    static const FieldList<CStr_CULTURE> cultureFields{{u"id", &CStr_CULTURE::id},
                                                       {u"language", &CStr_CULTURE::language},
                                                       {u"country", &CStr_CULTURE::country}};
    static const FieldList<CStr_REGIONS> regionsFields{{u"version", &CStr_REGIONS::version},
                                                       {u"size", &CStr_REGIONS::size},
                                                       {u"count", &CStr_REGIONS::count}};
    static const FieldList<CStr_REGION> regionFields{{u"id", &CStr_REGION::id},
                                                     {u"txt", &CStr_REGION::txt},
                                                     {u"start", &CStr_REGION::start},
                                                     {u"level", &CStr_REGION::level},
                                                     {u"size", &CStr_REGION::size}};
    static const FieldList<CStr_SYSTEM> systemFields{{u"date", &CStr_SYSTEM::date},
                                                     {u"brightness", &CStr_SYSTEM::brightness},
                                                     {u"contrast", &CStr_SYSTEM::contrast},
                                                     {u"lighton", &CStr_SYSTEM::lighton},
                                                     {u"delay", &CStr_SYSTEM::delay}};
    static const FieldList<CStr_BOARDS> boardsFields{{u"id", &CStr_BOARDS::id},
                                                     {u"txt", &CStr_BOARDS::txt},
                                                     {u"info", &CStr_BOARDS::info},
                                                     {u"count", &CStr_BOARDS::count}};
    static const FieldList<CStr_BOARD> boardFields{{u"id", &CStr_BOARD::id},
                                                   {u"txt", &CStr_BOARD::txt},
                                                   {u"processor", &CStr_BOARD::processor},
                                                   {u"firmware", &CStr_BOARD::firmware},
                                                   {u"hardware", &CStr_BOARD::hardware},
                                                   {u"productiondate", &CStr_BOARD::productiondate},
                                                   {u"calibdate", &CStr_BOARD::calibdate},
                                                   {u"recalibdate", &CStr_BOARD::recalibdate},
                                                   {u"adjustmentdate", &CStr_BOARD::adjustmentdate}};
    static const FieldList<CStr_DISPLAY> displayFields{{u"manufacturer", &CStr_DISPLAY::manufacturer},
                                                       {u"width", &CStr_DISPLAY::width},
                                                       {u"height", &CStr_DISPLAY::height}};
    static const FieldList<CStr_SELECTIONLISTS> listsFields{
        {u"version", &CStr_SELECTIONLISTS::version},   {u"level", &CStr_SELECTIONLISTS::level},
        {u"size", &CStr_SELECTIONLISTS::size},         {u"count", &CStr_SELECTIONLISTS::count},
        {u"language", &CStr_SELECTIONLISTS::language}, {u"country", &CStr_SELECTIONLISTS::country}};
    static const FieldList<CStr_SELECTIONLIST> listFields{{u"id", &CStr_SELECTIONLIST::id},
                                                          {u"txt", &CStr_SELECTIONLIST::txt},
                                                          {u"info", &CStr_SELECTIONLIST::info},
                                                          {u"count", &CStr_SELECTIONLIST::count},
                                                          {u"max", &CStr_SELECTIONLIST::max},
                                                          {u"idsize", &CStr_SELECTIONLIST::idsize},
                                                          {u"txtsize", &CStr_SELECTIONLIST::txtsize},
                                                          {u"selected", &CStr_SELECTIONLIST::selected},
                                                          {u"default", &CStr_SELECTIONLIST::default_},
                                                          {u"editable", &CStr_SELECTIONLIST::editable}};
    static const FieldList<CStr_DATABASE> databaseFields{{u"version", &CStr_DATABASE::version},
                                                         {u"level", &CStr_DATABASE::level},
                                                         {u"size", &CStr_DATABASE::size},
                                                         {u"language", &CStr_DATABASE::language},
                                                         {u"country", &CStr_DATABASE::country}};

    for (size_t at = 0; at < nodes_.size(); ++at) {
        const XML::CNode& node = nodes_[at];
        current = &node.Attributes();
        // Siblings read from XML hold one text as their parent guid: while no object has been
        // stored since, the parent found for the one is the parent of the next.
        const UnicodeString& parentGuid = node.GetParentGuid();
        CStr_DBBase* parent = nullptr;
        if (&parentGuid == lastParentGuid) {
            parent = lastParent;
        } else if (!parentGuid.IsEmpty()) {
            parent = findParent(parentGuid);
            lastParentGuid = &parentGuid;
            lastParent = parent;
        }
        const Row row = rows[at];
        if (row == Row::None) continue;

        std::unique_ptr<CStr_DBBase> made;
        // The element object's base fields; the guid is made up when it reads empty.
        auto base = [&](CStr_DBBase& o, bool guidFirst) {
            if (guidFirst) {
                o.guid = read(kGuid);
                o.dbno = read(kDbno);
            } else {
                o.dbno = read(kDbno);
                o.guid = read(kGuid);
            }
            o.id = read(kId);
            o.txt = read(kTxt);
        };
        auto newGuidIfEmpty = [this](CStr_DBBase& o) {
            if (o.guid.IsEmpty()) o.guid = NewBracedGuid(ansiCodePage_);
        };
        auto measurementParent = [&]() -> CMeasurementObject* {
            return parent && parent->typeId == kMeasurement ? static_cast<CMeasurementObject*>(parent)
                                                            : nullptr;
        };

        switch (row) {
            case Row::None:
                break;
            case Row::Root:
                fill(data.Root, rootFields);
                break;
            case Row::TestDevice:
                fill(data.TestDevice, deviceFields);
                if (checkFirmware_ && !(data.TestDevice.orderno == kUncheckedOrderNo) &&
                    !(gFirmwareCheck ? gFirmwareCheck : &IsFirmwareSupported)(data.TestDevice.firmware,
                                                                             data.TestDevice.type))
                    return false;
                break;
            case Row::Config:
                fill(data.Configuration.Config, configFields);
                break;
            case Row::Profiles:
                fill(data.Configuration.Profiles.Profiles, profilesFields);
                break;
            case Row::Profile: {
                CStr_PROFILE p;
                fill(p, profileFields);
                data.Configuration.Profiles.ProfileList.push_back(std::move(p));
                break;
            }
            case Row::Cultures: {
                CStr_PROFILES& c = data.Configuration.Cultures.Cultures;
                fill(c, profilesFields);
                break;
            }
            case Row::Culture: {
                CStr_CULTURE c;
                fill(c, cultureFields);
                data.Configuration.Cultures.CultureList.push_back(std::move(c));
                break;
            }
            case Row::Regions:
                fill(data.Configuration.Regions.Regions, regionsFields);
                break;
            case Row::Region: {
                CStr_REGION r;
                fill(r, regionFields);
                data.Configuration.Regions.RegionList.push_back(std::move(r));
                break;
            }
            case Row::System:
                fill(data.Configuration.System, systemFields);
                break;
            case Row::Hardware:
                break;
            case Row::Boards:
                fill(data.Configuration.Hardware.Boards.Boards, boardsFields);
                break;
            case Row::Board: {
                CStr_BOARD b;
                fill(b, boardFields);
                data.Configuration.Hardware.Boards.BoardList.push_back(std::move(b));
                break;
            }
            case Row::Display:
                fill(data.Configuration.Hardware.Display, displayFields);
                break;
            case Row::SelectionLists:
                fill(data.SelectionLists.SelectionLists, listsFields);
                break;
            case Row::SelectionList: {
                CSelectionListObject l;
                fill(l.SelectionList, listFields);
                data.SelectionLists.SelectionListList.push_back(std::move(l));
                break;
            }
            case Row::ListItem: {
                if (data.SelectionLists.SelectionListList.empty()) break;
                CStr_LISTITEM item;
                item.id = read(kId);
                item.txt = read(kTxt);
                data.SelectionLists.SelectionListList.back().ItemList.push_back(std::move(item));
                break;
            }
            case Row::Database:
                fill(data.Database.Database, databaseFields);
                break;
            case Row::Customer: {
                auto* o = new CStr_CUSTOMER(parent);
                made.reset(o);
                base(*o, false);
                o->comment = read(kComment);
                break;  // a customer keeps an empty guid
            }
            case Row::Building:
            case Row::Cabinet:
            case Row::EpBusbar: {
                CStr_DBBase* o = row == Row::Building
                                     ? static_cast<CStr_DBBase*>(new CStr_BUILDING(parent))
                                 : row == Row::Cabinet
                                     ? static_cast<CStr_DBBase*>(new CStr_DISTRIBUTIONCABINET(parent))
                                     : static_cast<CStr_DBBase*>(new CStr_EP_BUSBAR(parent));
                made.reset(o);
                base(*o, false);
                o->comment = read(kComment);
                newGuidIfEmpty(*o);
                if (row == Row::Building) ++installations;
                break;
            }
            case Row::Rcd: {
                auto* o = new CStr_RCD(parent);
                made.reset(o);
                base(*o, false);
                o->nominalcurrent = read(u"nominalcurrent");
                o->nominalfaultcurrent = read(u"nominalfaultcurrent");
                o->type = read(u"type");
                o->characteristic = read(u"characteristic");
                o->comment = read(kComment);
                newGuidIfEmpty(*o);
                break;
            }
            case Row::Rcm: {
                auto* o = new CStr_RCM(parent);
                made.reset(o);
                base(*o, false);
                o->nominalcurrent = read(u"nominalcurrent");
                o->nominalfaultcurrent = read(u"nominalfaultcurrent");
                o->type = read(u"type");
                o->comment = read(kComment);
                newGuidIfEmpty(*o);
                break;
            }
            case Row::Circuit:
            case Row::Rcbo: {
                auto* o = new CStr_CIRCUIT(parent);
                made.reset(o);
                base(*o, false);
                o->typeofconduction = read(u"typeofconduction");
                o->numberofconduction = read(u"numberofconduction");
                o->crosssection = FirstNumber(read(kCrossSection), ansiCodePage_);
                o->characteristic = read(u"characteristic");
                // An RCBO names its characteristic in its own attribute, which takes the place of
                // the other even when it is absent.
                if (row == Row::Rcbo) o->characteristic = read(kCircuitCharacteristic);
                o->nominalcurrent = read(u"nominalcurrent");
                o->nominalfaultcurrent = read(u"nominalfaultcurrent");
                o->comment = read(kComment);
                newGuidIfEmpty(*o);
                break;
            }
            case Row::EpConductor: {
                auto* o = new CStr_EP_CONDUCTOR(parent);
                made.reset(o);
                base(*o, false);
                o->comment = read(kComment);
                o->typeofconduction = read(u"typeofconduction");
                o->crosssection = FirstNumber(read(kCrossSection), ansiCodePage_);
                newGuidIfEmpty(*o);
                break;
            }
            case Row::Equipment: {
                auto* o = new CStr_ELECTRICALEQUIPMENT(parent);
                made.reset(o);
                base(*o, false);
                o->count = read(u"count");
                o->type = read(u"type");
                o->typeofconduction = read(u"typeofconduction");
                o->numberofconduction = read(u"numberofconduction");
                o->crosssection = FirstNumber(read(kCrossSection), ansiCodePage_);
                o->location = read(u"location");
                o->comment = read(kComment);
                newGuidIfEmpty(*o);
                break;
            }
            case Row::Measurement: {
                auto* o = new CMeasurementObject(parent);
                made.reset(o);
                o->guid = read(kGuid);
                o->id = read(kId);
                o->txt = read(kTxt);
                o->type = read(u"type");
                o->testdate = read(u"testdate");
                o->tester = read(u"tester");
                o->completed = read(u"completed");
                o->passed = read(u"passed");
                newGuidIfEmpty(*o);
                ReserveRecords(*o, at, rows);
                break;
            }
            case Row::Parameter: {
                CMeasurementObject* m = measurementParent();
                if (!m) break;
                CStr_PARAMETER p;
                p.selectionlist = read(u"selectionlist");
                p.description = read(u"description");
                if (p.selectionlist.IsEmpty() && !p.description.IsEmpty()) p.selectionlist = p.description;
                p.value = read(u"value");
                m->ParameterList.push_back(std::move(p));
                break;
            }
            case Row::Result: {
                CMeasurementObject* m = measurementParent();
                if (!m) break;
                CStr_RESULT r;
                r.variable = read(u"variable");
                r.value = read(u"value");
                r.unit = read(u"unit");
                r.lowerlimit = read(u"lowerlimit");
                r.upperlimit = read(u"upperlimit");
                // A text that carries no unit of its own keeps the result's unit attribute, so
                // that a plain number does not lose its unit.
                const AnsiString unit = UnitText(r.unit, ansiCodePage_);
                auto split = [&](AnsiString& number, AnsiString& unitField) {
                    auto [n, u] = SplitValue(NormaliseOhm(number), ansiCodePage_);
                    number = n;
                    unitField = u.IsEmpty() ? unit : u;
                };
                split(r.value, r.unit);
                split(r.lowerlimit, r.lowerlimitunit);
                split(r.upperlimit, r.upperlimitunit);
                r.lowertolerance = read(u"lowertolerance");
                r.uppertolerance = read(u"uppertolerance");
                r.setpoint = read(u"setpoint");
                r.passed = read(u"passed");
                m->ResultList.push_back(std::move(r));
                break;
            }
            case Row::Verification: {
                CMeasurementObject* m = measurementParent();
                if (!m) break;
                CStr_VERIFICATION v;
                v.variable = read(u"variable");
                v.value = read(u"value");
                v.setpoint = read(u"setpoint");
                v.passed = read(u"passed");
                m->VerificationList.push_back(std::move(v));
                break;
            }
            case Row::Report: {
                auto* o = new CStr_REPORT(parent);
                made.reset(o);
                base(*o, false);
                o->type = read(u"type");
                o->testdate = read(u"testdate");
                o->tester = read(u"tester");
                o->testing = read(u"testing");
                o->passed = read(u"passed");
                o->notpassed = read(u"notpassed");
                newGuidIfEmpty(*o);
                break;
            }
            case Row::Machine: {
                auto* o = new CStr_MACHINE(parent);
                made.reset(o);
                base(*o, false);
                o->nominalcurrent = read(u"nominalcurrent");
                o->typeofconduction = read(u"typeofconduction");
                o->numberofconduction = read(u"numberofconduction");
                o->crosssection = FirstNumber(read(kCrossSection), ansiCodePage_);
                o->characteristic = read(u"characteristic");
                newGuidIfEmpty(*o);
                ++machines;
                break;
            }
            case Row::Grounding:
            case Row::Imd:
            case Row::MeasuringPoint: {
                CStr_DBBase* o =
                    row == Row::Grounding ? static_cast<CStr_DBBase*>(new CStr_GROUNDING(parent))
                    : row == Row::Imd     ? static_cast<CStr_DBBase*>(new CStr_IMD(parent))
                                              : static_cast<CStr_DBBase*>(new CStr_MEASURINGPOINT(parent));
                made.reset(o);
                base(*o, true);
                newGuidIfEmpty(*o);
                break;
            }
        }
        if (made) {
            CStr_DBBase* object = made.get();
            data.Database.ObjectList.push_back(object);
            (void)made.release();  // the data set owns it now
            index[node.GetGuid()] = object;
            if (ownMap) guids[node.GetGuid().view()] = object;
            lastParentGuid = nullptr;  // the object may be the one a parent guid names now
        }
    }
    data.Database.InstallationCount = installations;
    data.Database.MachineCount = machines;
    return true;
}

}  // namespace VARN_M
