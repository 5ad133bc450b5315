#include "xml/VARN_M_Xml_Import.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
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

// From this many element objects on, a walk puts them into the data set's blocks.
constexpr size_t kObjectsInBlocks = 16384;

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
// ASCII text without blanks or control characters at either end, its first "?" (the Ohm sign as
// the code page had it) spelled out, made in one go into out (which does not hold the unit).
void SpellOutUnit(std::string_view unit, std::string& out) {
    while (!unit.empty() && static_cast<unsigned char>(unit.front()) <= ' ') unit.remove_prefix(1);
    while (!unit.empty() && static_cast<unsigned char>(unit.back()) <= ' ') unit.remove_suffix(1);
    const size_t at = unit.find('?');
    if (at == std::string_view::npos) return XML::AssignBytes(out, unit);
    char spelled[64];
    if (unit.size() + 2 <= sizeof spelled) {
        std::memcpy(spelled, unit.data(), at);
        std::memcpy(spelled + at, "Ohm", 3);
        std::memcpy(spelled + at + 3, unit.data() + at + 1, unit.size() - at - 1);
        return XML::AssignBytes(out, std::string_view(spelled, unit.size() + 2));
    }
    std::string longer;
    longer.reserve(unit.size() + 2);
    longer.append(unit.substr(0, at)).append("Ohm").append(unit.substr(at + 1));
    out = std::move(longer);
}

AnsiString SpelledOutUnit(std::string_view unit) {
    AnsiString out;
    SpellOutUnit(unit, out.str());
    return out;
}

// A unit attribute as the unit part of a value is written: Ohm spelled out, no blanks around.
AnsiString UnitText(const AnsiString& unit, UINT codePage) {
    // ASCII is the same in every code page, and most units are ASCII by now ("?" for the Ohm
    // sign): spelled out and trimmed as it stands.
    if (IsAscii(unit.view())) return SpelledOutUnit(unit.view());
    return ToAnsi(ReplaceFirst(FromAnsi(CXml_Import::NormaliseOhm(unit), codePage), u"?", u"Ohm").Trim(), codePage);
}

// The 8-bit value helpers of the instrument link for text of ASCII characters, which most values
// are: the same result as through wide text, without the round.
AnsiString FirstNumberOf(const AnsiString& text, UINT codePage) {
    if (!IsAscii(text.view())) return FirstNumber(text, codePage);
    std::string out;
    for (char c : text.str()) {
        const bool part = (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+' || c == '<' || c == '>';
        if (part)
            out += c == ',' ? '.' : c;
        else if (!out.empty())
            break;
    }
    return AnsiString(std::move(out));
}

// The length of the number a value begins with (after its relation sign, which the caller takes
// off): digits and the characters of a number written with an exponent.
size_t NumberRun(std::string_view rest) {
    size_t n = 0;
    while (n < rest.size()) {
        const char c = rest[n];
        if (!((c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.' || c == 'E' || c == 'e')) break;
        ++n;
    }
    return n;
}

std::pair<AnsiString, AnsiString> SplitValueOf(const AnsiString& text, UINT codePage) {
    if (text.IsEmpty()) return {};
    if (!IsAscii(text.view())) return SplitValue(text, codePage);
    // Only a text with an entity needs a copy of its own.
    std::string replaced;
    std::string_view rest = text.view();
    if (rest.find('&') != std::string_view::npos) {
        replaced = text.str();
        if (const size_t at = replaced.find("&lt;"); at != std::string::npos) replaced.replace(at, 4, 1, '<');
        if (const size_t at = replaced.find("&gt;"); at != std::string::npos) replaced.replace(at, 4, 1, '>');
        rest = replaced;
    }
    std::string_view relation;
    if (!rest.empty() && (rest[0] == '<' || rest[0] == '>')) {
        relation = rest.substr(0, 1);
        rest.remove_prefix(1);
    }
    const size_t n = NumberRun(rest);
    std::string number;
    number.reserve(relation.size() + n);
    number.append(relation).append(rest.substr(0, n));
    return {AnsiString(std::move(number)), SpelledOutUnit(rest.substr(n))};
}

// What a node of each name makes.
enum class Row : uint8_t {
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
    MeasuringPoint,
    Unknown,  // not looked up yet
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

Row RowOfName(const UnicodeString& name) {
    auto found = Rows().find(name);
    return found == Rows().end() ? Row::None : found->second;
}

// The rows that make an element object of the data set's database part.
bool IsElementObject(Row row) {
    return row >= Row::Customer && row != Row::Parameter && row != Row::Result && row != Row::Verification &&
           row != Row::Unknown;
}

// The attributes one kind of element reads, each to a member of its record: found by the id of
// the attribute's shared name, so that a node's attributes are taken in one pass without
// comparing texts. A name of its own (rare) is compared as text.
template <typename T>
class FieldTable {
public:
    using Member = AnsiString T::*;
    using List = std::vector<std::pair<std::u16string_view, Member>>;
    FieldTable(std::initializer_list<std::pair<std::u16string_view, Member>> fields) : FieldTable(List(fields)) {}
    explicit FieldTable(const List& fields) {
        for (const auto& [name, member] : fields) {
            names_.emplace_back(name);
            members_.push_back(member);
            const XML::SharedName shared = XML::ShareName(name);
            if (!shared.text) {
                allShared_ = false;
                continue;
            }
            if (shared.id >= fieldOfId_.size()) fieldOfId_.resize(shared.id + 1, -1);
            if (fieldOfId_[shared.id] < 0) fieldOfId_[shared.id] = static_cast<int8_t>(members_.size() - 1);
        }
        if (members_.size() > 32) throw Exception(u"A field table holds more than 32 fields");
    }
    size_t Size() const { return members_.size(); }
    Member At(size_t i) const { return members_[i]; }
    // The field of an attribute, or -1 for one the kind does not read.
    int FieldOf(const XML::CAttributeRef& a) const {
        const uint32_t id = a.NameId();
        if (id != XML::kNoNameId && allShared_) return id < fieldOfId_.size() ? fieldOfId_[id] : -1;
        // A name of its own, or a table name the shared table did not take.
        const std::u16string_view name = a.GetName().view();
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<std::u16string> names_;
    std::vector<int8_t> fieldOfId_;  // by shared name id: the first field of that name, or -1
    std::vector<Member> members_;
    bool allShared_ = true;
};

// The fields of each kind, in the order of the document's description (an attribute read twice
// by the walk of old is one field here: the first of a name counts either way).
const FieldTable<CStr_Root> kRootFields{{u"version", &CStr_Root::version},
                                        {u"date", &CStr_Root::date},
                                        {u"language", &CStr_Root::language},
                                        {u"country", &CStr_Root::country}};
const FieldTable<CStr_TESTDEVICE> kDeviceFields{{u"manufacturer", &CStr_TESTDEVICE::manufacturer},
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
const FieldTable<CStr_CONFIG> kConfigFields{{u"version", &CStr_CONFIG::version},
                                            {u"level", &CStr_CONFIG::level},
                                            {u"size", &CStr_CONFIG::size},
                                            {u"language", &CStr_CONFIG::language},
                                            {u"country", &CStr_CONFIG::country}};
const FieldTable<CStr_PROFILES> kProfilesFields{{u"id", &CStr_PROFILES::id},
                                                {u"txt", &CStr_PROFILES::txt},
                                                {u"info", &CStr_PROFILES::info},
                                                {u"count", &CStr_PROFILES::count},
                                                {u"selected", &CStr_PROFILES::selected},
                                                {u"default", &CStr_PROFILES::default_}};
const FieldTable<CStr_PROFILE> kProfileFields{{u"id", &CStr_PROFILE::id},
                                              {u"txt", &CStr_PROFILE::txt},
                                              {u"root", &CStr_PROFILE::root},
                                              {u"customer", &CStr_PROFILE::customer},
                                              {u"building", &CStr_PROFILE::building},
                                              {u"distributioncabinet", &CStr_PROFILE::distributioncabinet},
                                              {u"rcd", &CStr_PROFILE::rcd},
                                              {u"circuit", &CStr_PROFILE::circuit},
                                              {u"measurement", &CStr_PROFILE::measurement},
                                              {u"electricalequipment", &CStr_PROFILE::electricalequipment}};
const FieldTable<CStr_CULTURE> kCultureFields{{u"id", &CStr_CULTURE::id},
                                              {u"language", &CStr_CULTURE::language},
                                              {u"country", &CStr_CULTURE::country}};
const FieldTable<CStr_REGIONS> kRegionsFields{{u"version", &CStr_REGIONS::version},
                                              {u"size", &CStr_REGIONS::size},
                                              {u"count", &CStr_REGIONS::count}};
const FieldTable<CStr_REGION> kRegionFields{{u"id", &CStr_REGION::id},
                                            {u"txt", &CStr_REGION::txt},
                                            {u"start", &CStr_REGION::start},
                                            {u"level", &CStr_REGION::level},
                                            {u"size", &CStr_REGION::size}};
const FieldTable<CStr_SYSTEM> kSystemFields{{u"date", &CStr_SYSTEM::date},
                                            {u"brightness", &CStr_SYSTEM::brightness},
                                            {u"contrast", &CStr_SYSTEM::contrast},
                                            {u"lighton", &CStr_SYSTEM::lighton},
                                            {u"delay", &CStr_SYSTEM::delay}};
const FieldTable<CStr_BOARDS> kBoardsFields{{u"id", &CStr_BOARDS::id},
                                            {u"txt", &CStr_BOARDS::txt},
                                            {u"info", &CStr_BOARDS::info},
                                            {u"count", &CStr_BOARDS::count}};
const FieldTable<CStr_BOARD> kBoardFields{{u"id", &CStr_BOARD::id},
                                          {u"txt", &CStr_BOARD::txt},
                                          {u"processor", &CStr_BOARD::processor},
                                          {u"firmware", &CStr_BOARD::firmware},
                                          {u"hardware", &CStr_BOARD::hardware},
                                          {u"productiondate", &CStr_BOARD::productiondate},
                                          {u"calibdate", &CStr_BOARD::calibdate},
                                          {u"recalibdate", &CStr_BOARD::recalibdate},
                                          {u"adjustmentdate", &CStr_BOARD::adjustmentdate}};
const FieldTable<CStr_DISPLAY> kDisplayFields{{u"manufacturer", &CStr_DISPLAY::manufacturer},
                                              {u"width", &CStr_DISPLAY::width},
                                              {u"height", &CStr_DISPLAY::height}};
const FieldTable<CStr_SELECTIONLISTS> kListsFields{
    {u"version", &CStr_SELECTIONLISTS::version},   {u"level", &CStr_SELECTIONLISTS::level},
    {u"size", &CStr_SELECTIONLISTS::size},         {u"count", &CStr_SELECTIONLISTS::count},
    {u"language", &CStr_SELECTIONLISTS::language}, {u"country", &CStr_SELECTIONLISTS::country}};
const FieldTable<CStr_SELECTIONLIST> kListFields{{u"id", &CStr_SELECTIONLIST::id},
                                                 {u"txt", &CStr_SELECTIONLIST::txt},
                                                 {u"info", &CStr_SELECTIONLIST::info},
                                                 {u"count", &CStr_SELECTIONLIST::count},
                                                 {u"max", &CStr_SELECTIONLIST::max},
                                                 {u"idsize", &CStr_SELECTIONLIST::idsize},
                                                 {u"txtsize", &CStr_SELECTIONLIST::txtsize},
                                                 {u"selected", &CStr_SELECTIONLIST::selected},
                                                 {u"default", &CStr_SELECTIONLIST::default_},
                                                 {u"editable", &CStr_SELECTIONLIST::editable}};
const FieldTable<CStr_LISTITEM> kListItemFields{{u"id", &CStr_LISTITEM::id}, {u"txt", &CStr_LISTITEM::txt}};
const FieldTable<CStr_DATABASE> kDatabaseFields{{u"version", &CStr_DATABASE::version},
                                                {u"level", &CStr_DATABASE::level},
                                                {u"size", &CStr_DATABASE::size},
                                                {u"language", &CStr_DATABASE::language},
                                                {u"country", &CStr_DATABASE::country}};

// Element objects: their base fields (dbno, guid, id, txt), their own, and the comment where
// they have one.
template <typename T>
FieldTable<T> WithBase(std::initializer_list<std::pair<std::u16string_view, AnsiString T::*>> own, bool comment) {
    typename FieldTable<T>::List all{{u"dbno", &T::dbno}, {u"guid", &T::guid}, {u"id", &T::id}, {u"txt", &T::txt}};
    all.insert(all.end(), own.begin(), own.end());
    if (comment) all.emplace_back(u"comment", &T::comment);
    return FieldTable<T>(all);
}

const FieldTable<CStr_CUSTOMER> kCustomerFields = WithBase<CStr_CUSTOMER>({}, true);
const FieldTable<CStr_BUILDING> kBuildingFields = WithBase<CStr_BUILDING>({}, true);
const FieldTable<CStr_DISTRIBUTIONCABINET> kCabinetFields = WithBase<CStr_DISTRIBUTIONCABINET>({}, true);
const FieldTable<CStr_EP_BUSBAR> kBusbarFields = WithBase<CStr_EP_BUSBAR>({}, true);
const FieldTable<CStr_RCD> kRcdFields = WithBase<CStr_RCD>({{u"nominalcurrent", &CStr_RCD::nominalcurrent},
                                                            {u"nominalfaultcurrent", &CStr_RCD::nominalfaultcurrent},
                                                            {u"type", &CStr_RCD::type},
                                                            {u"characteristic", &CStr_RCD::characteristic}},
                                                           true);
const FieldTable<CStr_RCM> kRcmFields = WithBase<CStr_RCM>({{u"nominalcurrent", &CStr_RCM::nominalcurrent},
                                                            {u"nominalfaultcurrent", &CStr_RCM::nominalfaultcurrent},
                                                            {u"type", &CStr_RCM::type}},
                                                           true);
const FieldTable<CStr_CIRCUIT> kCircuitFields =
    WithBase<CStr_CIRCUIT>({{u"typeofconduction", &CStr_CIRCUIT::typeofconduction},
                            {u"numberofconduction", &CStr_CIRCUIT::numberofconduction},
                            {u"crosssection", &CStr_CIRCUIT::crosssection},
                            {u"characteristic", &CStr_CIRCUIT::characteristic},
                            {u"nominalcurrent", &CStr_CIRCUIT::nominalcurrent},
                            {u"nominalfaultcurrent", &CStr_CIRCUIT::nominalfaultcurrent}},
                           true);
// An RCBO names its characteristic in its own attribute, which takes the place of the other even
// when it is absent.
const FieldTable<CStr_CIRCUIT> kRcboFields =
    WithBase<CStr_CIRCUIT>({{u"typeofconduction", &CStr_CIRCUIT::typeofconduction},
                            {u"numberofconduction", &CStr_CIRCUIT::numberofconduction},
                            {u"crosssection", &CStr_CIRCUIT::crosssection},
                            {u"circuitcharacteristic", &CStr_CIRCUIT::characteristic},
                            {u"nominalcurrent", &CStr_CIRCUIT::nominalcurrent},
                            {u"nominalfaultcurrent", &CStr_CIRCUIT::nominalfaultcurrent}},
                           true);
const FieldTable<CStr_EP_CONDUCTOR> kConductorFields =
    WithBase<CStr_EP_CONDUCTOR>({{u"typeofconduction", &CStr_EP_CONDUCTOR::typeofconduction},
                                 {u"crosssection", &CStr_EP_CONDUCTOR::crosssection}},
                                true);
const FieldTable<CStr_ELECTRICALEQUIPMENT> kEquipmentFields =
    WithBase<CStr_ELECTRICALEQUIPMENT>({{u"count", &CStr_ELECTRICALEQUIPMENT::count},
                                        {u"type", &CStr_ELECTRICALEQUIPMENT::type},
                                        {u"typeofconduction", &CStr_ELECTRICALEQUIPMENT::typeofconduction},
                                        {u"numberofconduction", &CStr_ELECTRICALEQUIPMENT::numberofconduction},
                                        {u"crosssection", &CStr_ELECTRICALEQUIPMENT::crosssection},
                                        {u"location", &CStr_ELECTRICALEQUIPMENT::location}},
                                       true);
const FieldTable<CStr_REPORT> kReportFields = WithBase<CStr_REPORT>({{u"type", &CStr_REPORT::type},
                                                                     {u"testdate", &CStr_REPORT::testdate},
                                                                     {u"tester", &CStr_REPORT::tester},
                                                                     {u"testing", &CStr_REPORT::testing},
                                                                     {u"passed", &CStr_REPORT::passed},
                                                                     {u"notpassed", &CStr_REPORT::notpassed}},
                                                                    false);
const FieldTable<CStr_MACHINE> kMachineFields =
    WithBase<CStr_MACHINE>({{u"nominalcurrent", &CStr_MACHINE::nominalcurrent},
                            {u"typeofconduction", &CStr_MACHINE::typeofconduction},
                            {u"numberofconduction", &CStr_MACHINE::numberofconduction},
                            {u"crosssection", &CStr_MACHINE::crosssection},
                            {u"characteristic", &CStr_MACHINE::characteristic}},
                           false);
const FieldTable<CStr_GROUNDING> kGroundingFields = WithBase<CStr_GROUNDING>({}, false);
const FieldTable<CStr_IMD> kImdFields = WithBase<CStr_IMD>({}, false);
const FieldTable<CStr_MEASURINGPOINT> kPointFields = WithBase<CStr_MEASURINGPOINT>({}, false);
// A measurement has no number of the host nor a comment of its own.
const FieldTable<CMeasurementObject> kMeasurementFields{{u"guid", &CMeasurementObject::guid},
                                                        {u"id", &CMeasurementObject::id},
                                                        {u"txt", &CMeasurementObject::txt},
                                                        {u"type", &CMeasurementObject::type},
                                                        {u"testdate", &CMeasurementObject::testdate},
                                                        {u"tester", &CMeasurementObject::tester},
                                                        {u"completed", &CMeasurementObject::completed},
                                                        {u"passed", &CMeasurementObject::passed}};
const FieldTable<CStr_PARAMETER> kParameterFields{{u"selectionlist", &CStr_PARAMETER::selectionlist},
                                                  {u"description", &CStr_PARAMETER::description},
                                                  {u"value", &CStr_PARAMETER::value}};
// The unit fields of the limits are not read: they come from the unit and the limits' texts.
const FieldTable<CStr_RESULT> kResultFields{{u"variable", &CStr_RESULT::variable},
                                            {u"value", &CStr_RESULT::value},
                                            {u"unit", &CStr_RESULT::unit},
                                            {u"lowerlimit", &CStr_RESULT::lowerlimit},
                                            {u"upperlimit", &CStr_RESULT::upperlimit},
                                            {u"lowertolerance", &CStr_RESULT::lowertolerance},
                                            {u"uppertolerance", &CStr_RESULT::uppertolerance},
                                            {u"setpoint", &CStr_RESULT::setpoint},
                                            {u"passed", &CStr_RESULT::passed}};
const FieldTable<CStr_VERIFICATION> kVerificationFields{{u"variable", &CStr_VERIFICATION::variable},
                                                        {u"value", &CStr_VERIFICATION::value},
                                                        {u"setpoint", &CStr_VERIFICATION::setpoint},
                                                        {u"passed", &CStr_VERIFICATION::passed}};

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

// The guid's key; holder keeps the text that a text key refers to.
CObjectPtrMap::Key GuidKey(UnicodeString text, UnicodeString& holder) {
    holder = std::move(text);
    return CObjectPtrMap::KeyOf(holder.view());
}

// The key of the guid of a read's node, as the read holds it.
CObjectPtrMap::Key GuidKey(const XML::CReadBlock& block, uint32_t node, UnicodeString& holder) {
    unsigned char shown[16];
    std::string_view utf8;
    if (block.GuidParts(node, shown, utf8)) return CObjectPtrMap::KeyOfGuidBytes(shown);
    // ASCII is the same text in UTF-16; the bytes stay with the block while the node stands.
    if (IsAscii(utf8)) return CObjectPtrMap::KeyOfAscii(utf8);
    return GuidKey(XML::Widen(utf8), holder);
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
    AnsiString value;
    bool found = false;
    attributes.ForEach([&](const XML::CAttributeRef& a) {
        if (found || a.GetName().view() != name) return;
        found = true;
        if (!a.ValueIsEmpty()) value = Translated(a.AnsiValue(ansiCodePage_));
    });
    return value;
}

AnsiString CXml_Import::Translated(AnsiString value) const {
    if (translations_.empty() || value.IsEmpty()) return value;
    auto it = translations_.find(FromAnsi(value, ansiCodePage_));
    return it == translations_.end() ? value : ToAnsi(it->second, ansiCodePage_);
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
    bool told = false;
    AnsiString text = LoadDataFileText(fileName, told);
    if (failure_) failure_->told = told;
    if (text.IsEmpty() || !ParseText(text)) return -1;
    LoadTranslations();
    const bool built = BuildObjects(data);
    // Reading the text and the translations only steps: a Cancel pressed meanwhile ends the
    // task here, before anything is asked or written.
    progress_->ThrowPendingCancel();
    return built ? 0 : -1;
}

int CXml_Import::ImportText(CCompleteXMLObject& data, const AnsiString& text, bool checkFirmware) {
    checkFirmware_ = checkFirmware;
    if (text.IsEmpty() || !ParseText(text)) return -1;
    return BuildObjects(data) ? 0 : -1;
}

bool CXml_Import::ParseText(const AnsiString& text) {
    XML::TDLG_XMLReadWriter reader(nullptr, false);
    if (!reader.ReadXml(text, failure_ == nullptr)) {
        if (failure_) failure_->reason = reader.LastWarning();
        return false;
    }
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

// One walk of the node list into the data set: what the walk knows of the node at hand and of
// the nodes before it.
class CXml_Import::Walk {
public:
    Walk(const CXml_Import& import, CCompleteXMLObject& data) : import_(import), data_(data) {}

    // The node's row, found by the id of its name; a name of its own by its text.
    Row RowOf(const XML::CNode& node) {
        const uint32_t id = node.NameId();
        if (id == XML::kNoNameId) return RowOfName(node.GetName());
        if (id >= rowOfId_.size()) rowOfId_.resize(id + 1, Row::Unknown);
        if (rowOfId_[id] == Row::Unknown) rowOfId_[id] = RowOfName(node.GetName());
        return rowOfId_[id];
    }

    // The node's record or object made and stored; false when the firmware check refused the
    // instrument.
    bool Take(const XML::CNode& node, Row row, CStr_DBBase* parent, size_t at, const std::vector<Row>& rows);
    CStr_DBBase* Made() const { return made_; }
    int installations = 0;
    int machines = 0;
    // Whether the element objects go into the data set's blocks.
    bool inBlocks = true;

private:
    // Every attribute that the kind reads, the first of each name, translated, into the record;
    // a field without its attribute reads empty (a repeated header element replaces the first).
    template <typename T>
    void Fill(T& target, const FieldTable<T>& fields) const {
        uint32_t seen = 0;
        attributes_->ForEach([&](const XML::CAttributeRef& a) {
            const int field = fields.FieldOf(a);
            if (field < 0 || (seen & (1u << field))) return;
            seen |= 1u << field;
            Assign(target.*fields.At(static_cast<size_t>(field)), a);
        });
        for (size_t i = 0; i < fields.Size(); ++i)
            if (!(seen & (1u << i)) && !(target.*fields.At(i)).IsEmpty()) target.*fields.At(i) = AnsiString();
    }
    // The value into the field, translated. Many values are empty, and most data sets go
    // untranslated: their values go straight into the field.
    void Assign(AnsiString& field, const XML::CAttributeRef& a) const {
        if (a.ValueIsEmpty()) {
            field.str().clear();
        } else if (import_.translations_.empty()) {
            a.AnsiValue(import_.ansiCodePage_, field);
        } else if (std::string_view ascii; a.AsciiBytes(ascii)) {
            field = import_.Translated(AnsiString(ascii));
        } else {
            field = import_.Translated(a.AnsiValue(import_.ansiCodePage_));
        }
    }

    template <typename T>
    void Append(std::vector<T>& list, const FieldTable<T>& fields) const {
        Fill(list.emplace_back(), fields);  // in place: a record's texts are not moved again
    }
    bool TestDevice();
    CStr_DBBase* Element(Row row, CStr_DBBase* parent);
    // In the data set's element list at once, so that it is the data set's whatever follows.
    template <typename T>
    T* Make(const FieldTable<T>& fields, CStr_DBBase* parent) const {
        T* object = data_.Database.MakeElement<T>(parent, inBlocks);
        Fill(*object, fields);
        return object;
    }
    CStr_DBBase* Circuit(const FieldTable<CStr_CIRCUIT>& fields, CStr_DBBase* parent) const;
    void Measurement(CMeasurementObject* parent, Row row);
    void Result(CMeasurementObject& measurement) const;

    const CXml_Import& import_;
    CCompleteXMLObject& data_;
    const XML::CAttributes* attributes_ = nullptr;
    CStr_DBBase* made_ = nullptr;
    std::vector<Row> rowOfId_;
};

bool CXml_Import::Walk::Take(const XML::CNode& node, Row row, CStr_DBBase* parent, size_t at,
                             const std::vector<Row>& rows) {
    attributes_ = &node.Attributes();
    made_ = nullptr;
    CConfigurationObject& config = data_.Configuration;
    switch (row) {
        case Row::None:
        case Row::Unknown:
        case Row::Hardware:
            break;
        case Row::Root:
            Fill(data_.Root, kRootFields);
            break;
        case Row::TestDevice:
            return TestDevice();
        case Row::Config:
            Fill(config.Config, kConfigFields);
            break;
        case Row::Profiles:
            Fill(config.Profiles.Profiles, kProfilesFields);
            break;
        case Row::Profile:
            Append(config.Profiles.ProfileList, kProfileFields);
            break;
        case Row::Cultures:
            Fill(static_cast<CStr_PROFILES&>(config.Cultures.Cultures), kProfilesFields);
            break;
        case Row::Culture:
            Append(config.Cultures.CultureList, kCultureFields);
            break;
        case Row::Regions:
            Fill(config.Regions.Regions, kRegionsFields);
            break;
        case Row::Region:
            Append(config.Regions.RegionList, kRegionFields);
            break;
        case Row::System:
            Fill(config.System, kSystemFields);
            break;
        case Row::Boards:
            Fill(config.Hardware.Boards.Boards, kBoardsFields);
            break;
        case Row::Board:
            Append(config.Hardware.Boards.BoardList, kBoardFields);
            break;
        case Row::Display:
            Fill(config.Hardware.Display, kDisplayFields);
            break;
        case Row::SelectionLists:
            Fill(data_.SelectionLists.SelectionLists, kListsFields);
            break;
        case Row::SelectionList: {
            CSelectionListObject list;
            Fill(list.SelectionList, kListFields);
            data_.SelectionLists.SelectionListList.push_back(std::move(list));
            break;
        }
        case Row::ListItem:
            if (!data_.SelectionLists.SelectionListList.empty())
                Append(data_.SelectionLists.SelectionListList.back().ItemList, kListItemFields);
            break;
        case Row::Database:
            Fill(data_.Database.Database, kDatabaseFields);
            break;
        case Row::Parameter:
        case Row::Result:
        case Row::Verification:
            // Dropped unless the parent is a measurement.
            Measurement(parent && parent->typeId == kMeasurement ? static_cast<CMeasurementObject*>(parent) : nullptr,
                        row);
            break;
        default:
            made_ = Element(row, parent);
            if (row == Row::Measurement) ReserveRecords(*static_cast<CMeasurementObject*>(made_), at, rows);
            break;
    }
    return true;
}

bool CXml_Import::Walk::TestDevice() {
    CStr_TESTDEVICE& device = data_.TestDevice;
    Fill(device, kDeviceFields);
    if (!import_.checkFirmware_ || device.orderno == kUncheckedOrderNo) return true;
    return (gFirmwareCheck ? gFirmwareCheck : &IsFirmwareSupported)(device.firmware, device.type);
}

CStr_DBBase* CXml_Import::Walk::Element(Row row, CStr_DBBase* parent) {
    const UINT codePage = import_.ansiCodePage_;
    CStr_DBBase* o = nullptr;
    switch (row) {
        case Row::Customer:
            return Make(kCustomerFields, parent);  // a customer keeps an empty guid
        case Row::Building:
            ++installations;
            o = Make(kBuildingFields, parent);
            break;
        case Row::Cabinet:
            o = Make(kCabinetFields, parent);
            break;
        case Row::EpBusbar:
            o = Make(kBusbarFields, parent);
            break;
        case Row::Rcd:
            o = Make(kRcdFields, parent);
            break;
        case Row::Rcm:
            o = Make(kRcmFields, parent);
            break;
        case Row::Circuit:
            o = Circuit(kCircuitFields, parent);
            break;
        case Row::Rcbo:
            o = Circuit(kRcboFields, parent);
            break;
        case Row::EpConductor: {
            auto* c = Make(kConductorFields, parent);
            c->crosssection = FirstNumberOf(c->crosssection, codePage);
            o = c;
            break;
        }
        case Row::Equipment: {
            auto* e = Make(kEquipmentFields, parent);
            e->crosssection = FirstNumberOf(e->crosssection, codePage);
            o = e;
            break;
        }
        case Row::Machine: {
            ++machines;
            auto* m = Make(kMachineFields, parent);
            m->crosssection = FirstNumberOf(m->crosssection, codePage);
            o = m;
            break;
        }
        case Row::Measurement:
            o = Make(kMeasurementFields, parent);
            break;
        case Row::Report:
            o = Make(kReportFields, parent);
            break;
        case Row::Grounding:
            o = Make(kGroundingFields, parent);
            break;
        case Row::Imd:
            o = Make(kImdFields, parent);
            break;
        case Row::MeasuringPoint:
            o = Make(kPointFields, parent);
            break;
        default:
            return nullptr;
    }
    if (o->guid.IsEmpty()) o->guid = NewBracedGuid(codePage);
    return o;
}

CStr_DBBase* CXml_Import::Walk::Circuit(const FieldTable<CStr_CIRCUIT>& fields, CStr_DBBase* parent) const {
    auto* c = Make(fields, parent);
    c->crosssection = FirstNumberOf(c->crosssection, import_.ansiCodePage_);
    return c;
}

void CXml_Import::Walk::Measurement(CMeasurementObject* measurement, Row row) {
    if (!measurement) return;
    if (row == Row::Parameter) {
        CStr_PARAMETER& p = measurement->ParameterList.emplace_back();
        Fill(p, kParameterFields);
        if (p.selectionlist.IsEmpty() && !p.description.IsEmpty()) p.selectionlist = p.description;
    } else if (row == Row::Result) {
        Result(*measurement);
    } else {
        Append(measurement->VerificationList, kVerificationFields);
    }
}

void CXml_Import::Walk::Result(CMeasurementObject& measurement) const {
    const UINT codePage = import_.ansiCodePage_;
    CStr_RESULT& r = measurement.ResultList.emplace_back();
    Fill(r, kResultFields);
    // A text that carries no unit of its own keeps the result's unit attribute, so that a plain
    // number does not lose its unit.
    const AnsiString unit = UnitText(r.unit, codePage);
    auto split = [&](AnsiString& number, AnsiString& unitField) {
        const std::string_view text = number.view();
        if (text.empty()) {
            unitField = unit;
            return;
        }
        // The usual text, ASCII without an entity: its number is what it begins with, cut off
        // where it stands, and the rest its unit.
        if (std::none_of(text.begin(), text.end(),
                         [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c == '&'; })) {
            const size_t relation = text[0] == '<' || text[0] == '>' ? 1 : 0;
            const size_t end = relation + NumberRun(text.substr(relation));
            SpellOutUnit(text.substr(end), unitField.str());
            if (unitField.IsEmpty()) unitField = unit;
            number.str().resize(end);
            return;
        }
        const bool ascii = IsAscii(text);
        // ASCII has no form of the Ohm sign to normalise.
        auto [n, u] = ascii ? SplitValueOf(number, codePage) : SplitValueOf(NormaliseOhm(number), codePage);
        number = std::move(n);
        unitField = u.IsEmpty() ? unit : std::move(u);
    };
    split(r.value, r.unit);
    split(r.lowerlimit, r.lowerlimitunit);
    split(r.upperlimit, r.upperlimitunit);
}

bool CXml_Import::BuildObjects(CCompleteXMLObject& data) {
    // Asked once for the walk; a lookup outside a walk asks for itself.
    ansiCodePage_ = codepage::AnsiCodePage();
    struct CodePageReset {
        UINT& codePage;
        ~CodePageReset() { codePage = CP_ACP; }
    } codePageReset{ansiCodePage_};
    Walk walk(*this, data);
    // The walk's own map. While the data set's index held nothing before the walk, both maps hold
    // the same keys and objects at every step, so the index serves for both.
    CObjectPtrMap& index = data.Database.GuidIndex;
    const bool ownMap = !index.empty();
    CObjectPtrMap guids;
    CObjectPtrMap& walkMap = ownMap ? guids : index;
    // What each node makes, found once; and room for every element object at once instead of
    // growing as they come.
    std::vector<Row> rows(nodes_.size(), Row::None);
    size_t objects = 0;
    for (size_t at = 0; at < nodes_.size(); ++at) {
        rows[at] = walk.RowOf(nodes_[at]);
        if (IsElementObject(rows[at])) ++objects;
    }
    // The blocks pay where objects are many: the objects of a small data set take the holes that
    // the read leaves behind one by one, where blocks would take fresh pages (the import's peak
    // is the read's and the data set's together).
    walk.inBlocks = objects >= kObjectsInBlocks;
    // Room for every object at once, so that the index never grows during the walk.
    index.reserve(index.size() + objects);
    if (ownMap) guids.reserve(objects);
    data.Database.ObjectList.reserve(data.Database.ObjectList.size() + objects);

    // Nodes of one read name their parent by index: while no two objects had the same guid, the
    // object stored under the parent's guid is the one the parent node made.
    const XML::CReadBlock* block = nodes_.empty() ? nullptr : nodes_.front().ReadBlock();
    std::vector<CStr_DBBase*> objectOfNode(block ? block->Nodes() : 0, nullptr);
    bool guidsRepeat = false;
    const UnicodeString* lastParentGuid = nullptr;
    CStr_DBBase* lastParent = nullptr;
    // Each node is freed once taken, so that the node list and the data set never peak together
    // (the read's texts go with the last node).
    for (size_t at = 0; !nodes_.empty(); ++at, nodes_.pop_front()) {
        const Row row = rows[at];
        if (row == Row::None) continue;
        const XML::CNode& node = nodes_.front();
        const bool ofBlock = block && node.ReadBlock() == block;
        const uint32_t parentIndex = ofBlock ? node.ReadParentIndex() : XML::CNode::kNoParent;
        CStr_DBBase* parent = nullptr;
        if (!guidsRepeat && parentIndex != XML::CNode::kNoParent && objectOfNode[parentIndex]) {
            parent = objectOfNode[parentIndex];
        } else {
            // Siblings of one read hold one text of the read as their parent guid: while no object
            // has been stored since, the parent found for the one is the parent of the next.
            const UnicodeString& parentGuid = node.GetParentGuid();
            if (ofBlock && &parentGuid == lastParentGuid) {
                parent = lastParent;
            } else if (!parentGuid.IsEmpty()) {
                parent = walkMap.Find(parentGuid.view());
                lastParentGuid = ofBlock ? &parentGuid : nullptr;
                lastParent = parent;
            }
        }
        // An element's guid key is made once for the index and the walk's own map, from what the
        // read holds where the guid is the read's: no text is made of a made-up guid for it.
        UnicodeString guid;
        CObjectPtrMap::Key key{};
        if (IsElementObject(row)) {
            const uint32_t own = ofBlock ? node.ReadIndex() : XML::CNode::kNoParent;
            key = own != XML::CNode::kNoParent ? GuidKey(*block, own, guid) : GuidKey(node.GuidCopy(), guid);
        }
        if (!walk.Take(node, row, parent, at, rows)) return false;
        if (CStr_DBBase* object = walk.Made()) {
            bool fresh = index.Assign(key, object);
            if (ownMap) fresh = guids.Assign(key, object);
            if (!fresh) guidsRepeat = true;
            const uint32_t own = ofBlock ? node.ReadIndex() : XML::CNode::kNoParent;
            if (own != XML::CNode::kNoParent) objectOfNode[own] = object;
            lastParentGuid = nullptr;  // the object may be the one a parent guid names now
        }
    }
    data.Database.InstallationCount = walk.installations;
    data.Database.MachineCount = walk.machines;
    return true;
}

}  // namespace VARN_M
