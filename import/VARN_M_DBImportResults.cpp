// The results of the installation: measurements become result rows (values in the host's
// units, verdict, designation, standard-measuring code), sorted and grouped by test moment,
// filtered by the user when asked, and stored; report items and defects are stored at once.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostdb/AW_CRoFieldNos.h"
#include "hostdb/AW_CRoKey.h"
#include "import/VARN_M_DBImport.h"
#include "import/VARN_M_ImportTexts.h"
#include "instrument/VARN_M_Parsing.h"
#include "instrument/VARN_M_Privileges.h"
#include "instrument/VARN_M_StdMeasuring.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"

namespace VARN_M {

namespace {

// Turns the test elements of one installation into result, defect and report records.
// ImportResults walks the elements, finds the tree part each belongs to, and sends measurements
// one way and report elements another. Measurement rows are only collected in resultRows_, then
// grouped by moment, optionally filtered and saved at the end, while report items and defects are
// saved as they come. Before a record is made, a key built from the values as they would be stored
// is usually looked up, so that a repeated import adds nothing twice. The report's state, test
// dates and items-written flag are members that both ways update before the report itself is
// saved.
UnicodeString Up(const AnsiString& s) { return UnicodeString(s).UpperCase(); }
bool Has(const UnicodeString& upper, const char16_t* pattern) { return upper.Contains(pattern); }

// F_DATE and F_TIME of results and defects.
constexpr int32_t kItemDateField = 10;
constexpr int32_t kItemTimeField = 11;

// The date and time of a test date as the host's short forms read them back.
void SplitDateTime(double t, UnicodeString& date, UnicodeString& time) {
    // Both texts are emptied first, so a zero date leaves nothing of the caller's earlier values
    // behind.
    date = time = UnicodeString();
    if (t == 0) return;
    date = DateToStr(TDateTime(t));
    time = TimeToStr(TDateTime(t));
}

// An empty text gives 0, which stands for "no date" in the rest of the import: SetDateTime and
// StoredOf then store and look up nothing for it.
double TestDateOf(const AnsiString& text) {
    return text.IsEmpty() ? 0.0 : ParseDateTimeText(UnicodeString(text)).Val;
}

}  // namespace

// Answers the date and time it set, together: what the record's date and time then add up to.
double CDBImport::SetDateTime(ZVRO::AwAEI_TestReportItem* r, double t) {
    if (t == 0) return 0;
    SplitTestDate& s = lastSplit_;
    // The last split is kept because the rows of one measurement share their test date; formatting
    // and parsing run again only when another moment comes. A zero date has returned before this
    // and leaves the kept split alone.
    if (!s.valid || s.t != t) {
        UnicodeString date, time;
        SplitDateTime(t, date, time);
        TDateTime d, h;
        s.hasDate = TryStrToDate(date, d);
        s.hasTime = TryStrToTime(time, h);
        s.date = d.Val, s.time = h.Val;
        s.t = t, s.valid = true;
    }
    double set = 0;
    // A part whose text cannot be read back is neither set nor added, so the sum describes only
    // what the record got.
    if (s.hasDate) r->SetF_DATE(TDateTime(s.date)), set += s.date;
    if (s.hasTime) r->SetF_TIME(TDateTime(s.time)), set += s.time;
    return set;
}

namespace {

// The date and the time of day of an item as its record stores them (SetDateTime): a part that
// is 0 is stored empty, since the record layer clears a zero date-time. An equal record is found
// with the parts that are stored and the others empty: the host answers one record only, so an
// equal one with a time must not stand in front of the one without.
struct StoredDateTime {
    UnicodeString date, time;
    bool hasDate = false, hasTime = false;
};

// A test at exactly midnight, such as 45000.0, gives a stored date but no time: the parsed time is
// 0, hasTime stays false and the key later asks for an empty time field.
StoredDateTime StoredOf(double t) {
    StoredDateTime s;
    UnicodeString date, time;
    SplitDateTime(t, date, time);
    if (t == 0) return s;
    TDateTime d, h;
    s.hasDate = TryStrToDate(date, d) && d.Val != 0;
    s.hasTime = TryStrToTime(time, h) && h.Val != 0;
    if (s.hasDate) s.date = date;
    if (s.hasTime) s.time = time;
    return s;
}

// Values and field numbers are two parallel lists, so each value needs its field number added in
// the same step. An empty part is asked for as null; left out instead, the key would match records
// with any time.
void AddDateTimeKey(AW::CRoKey& key, AW::CRoFieldNos& fields, const StoredDateTime& s) {
    auto add = [&](bool stored, const UnicodeString& text, int32_t field) {
        stored ? key.AddString(text) : key.AddNull();
        fields.Add(field);
    };
    add(s.hasDate, s.date, kItemDateField);
    add(s.hasTime, s.time, kItemTimeField);
}

// Answers 1 for passed, 2 for not passed and 0 for everything else, an empty text included. "true"
// is looked for first, so it wins if both words occur.
int PassedCodeOf(const AnsiString& passed) {
    AnsiString lower = passed.LowerCase();
    if (lower.Pos("true") > 0) return 1;
    if (lower.Pos("false") > 0) return 2;
    return 0;
}

}  // namespace

// Climbs from the element's parent, never looking at the element itself, and lets the nearest
// ancestor of a listed type decide. The search ends there even if no tree part is found for it.
// Ancestors of other types are passed over, and null means that the element hangs on no known
// part; report items and defects are then stored as general ones.
AW::ARoObject* CDBImport::FindOwnerPart(const CStr_DBBase& element, ZVRO::AwCEI_TestReport* report) {
    int64_t tree = report->GetK_FACILITY_TREE_ID();
    for (const CStr_DBBase* p = element.GetParent(); p; p = p->GetParent()) {
        AnsiString no = AncestorNumber(*p);
        switch (p->GetTypeId()) {
            case kDistributionCabinet:
            case kMachine: return FindTreePart<ZVRO::AwCEI_Distributor>(tree, no);
            case kRcd: return FindTreePart<ZVRO::AwCEI_RCD>(tree, no);
            case kCircuit: return FindTreePart<ZVRO::AwCEI_Circuit>(tree, no);
            case kElectricalEquipment:
            case kGrounding: return FindTreePart<ZVRO::AwCEI_Equipment>(tree, no);
            default: break;
        }
    }
    return nullptr;
}

// Runs once per installation: it resets the row list and the item counter, collects, groups,
// filters and saves. Report items are already stored by the time the filter is shown, so only the
// measurement rows depend on the user's answer.
void CDBImport::ImportResults(CDatabaseObject& data, ZVRO::AwCEI_TestReport* report) {
    resultRows_.clear();
    reportItemNo_ = 1;
    const std::vector<size_t> mine = InstallationElements(data);
    for (size_t i : mine) {
        CStr_DBBase* e = data.ObjectList[i];
        AW::ARoObject* owner = nullptr;
        if (auto* m = dynamic_cast<CMeasurementObject*>(e)) {
            owner = FindOwnerPart(*e, report);
            ImportMeasurementResults(*m, owner, report);
        } else if (auto* r = dynamic_cast<CStr_REPORT*>(e)) {
            owner = FindOwnerPart(*e, report);
            ImportReportElement(*r, owner, report);
        }
    }
    // Grouped by each row's date and time as its record holds them, kept when they were set
    // rather than asked of the host at every comparison: the rows of one moment share a group,
    // numbered in time order.
    const size_t count = resultRows_.size();
    std::vector<double> when(count);
    // The sort moves indexes, not rows, so groups can be filled by a row's place in resultRows_.
    // With moments 5, 0, 5 the order starts with row 1, which gets group 1, and rows 0 and 2 share
    // group 2. Rows without a date have moment 0 and come first.
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) when[i] = resultRows_[i].RecordDateTime, order[i] = i;
    std::sort(order.begin(), order.end(), [&when](size_t a, size_t b) { return when[a] < when[b]; });
    std::vector<int32_t> groups(count);
    // Without the filter each record gets its group just before its save.
    const bool groupAtSave = !settings_.MeasurementFilter;
    int group = 0;
    for (size_t i = 0; i < count; ++i) {
        // Comparing the doubles exactly is enough, since equal test dates run through the same
        // split in SetDateTime and give equal sums.
        if (i == 0 || when[order[i]] != when[order[i - 1]]) ++group;
        groups[order[i]] = group;
    }
    if (settings_.MeasurementFilter) {
        // The filter shows the rows in time order with their groups.
        for (size_t i = 0; i < count; ++i) resultRows_[i].Result->SetF_GROUPING_NO(groups[i]);
        // Once the rows have been moved, groups and order no longer fit their places in
        // resultRows_. That is why the group numbers are written to the records before this, and
        // why groupAtSave is false on this path.
        std::vector<CEI_TRI_ResultWithParameter> sorted;
        sorted.reserve(count);
        for (size_t i : order) sorted.push_back(std::move(resultRows_[i]));
        resultRows_ = std::move(sorted);
        DBImportServices().StopPhase();
        if (!resultRows_.empty()) {
            UnicodeString message;
            // The rows are passed by reference and the dialog may change the list, so everything
            // below takes its size from resultRows_ and no longer from count.
            EResultFilter answer = DBImportServices().FilterResults(resultRows_, message);
            // A filter that failed must not leave the installation written without its results.
            if (answer == EResultFilter::Failed) {
                resultRows_.clear();
                throw Exception(message.IsEmpty() ? Text(texts::kResultFilterFailed) : message);
            }
            if (answer == EResultFilter::Cancelled) {
                resultRows_.clear();
                // The user is told that no measurement result went in.
                messages_.push_back(Text(texts::kResultFilterCancelled));
            }
        }
    }
    // The report's verdict, dates and items-written flag follow what is really stored. The rows
    // go in in the order of their keys, not of their test moments: inserted in time order, every
    // row would land at another place of the table and its indexes, each a page of its own once
    // they outgrow the caches. The keys were read when the records were made, and without a
    // filter the group goes on just before the save: nothing touches a record out of that order
    // once an installation's records outgrow the caches.
    std::vector<std::pair<int64_t, size_t>> byKey;
    byKey.reserve(resultRows_.size());
    for (size_t i = 0; i < resultRows_.size(); ++i) byKey.emplace_back(resultRows_[i].Key, i);
    // Pairs compare by key first; the index only settles ties and leads back to the row.
    std::sort(byKey.begin(), byKey.end());
    for (const auto& [key, at] : byKey) {
        CEI_TRI_ResultWithParameter& row = resultRows_[at];
        if (groupAtSave) row.Result->SetF_GROUPING_NO(groups[at]);
        Save(ZVRO::AwCEI_TRI_Result::kClass, row.Result, 2);
        // Verdict and date reach the report only now, after the filter, so a row that the user
        // took out neither fails the report nor widens its test dates.
        if (row.RatesReport) {
            itemsWritten_ = true;
            if (row.PassedCode == 2) reportState_ = 3;
            WidenTestDates(row.TestDate);
        }
    }
    Save(ZVRO::AwCEI_TestReport::kClass, report);
}

// Takes number and name from the parent according to the two settings. The number is the parent's
// id for 0 and its text for 1; the name is "-" for 0, the id for 1 and the text for 2. With
// another setting or without a parent the field is left as constructed.
CParameter CDBImport::ParameterOf(const CStr_DBBase& m) const {
    CParameter p;
    if (const CStr_DBBase* parent = m.GetParent()) {
        if (settings_.ImportExportNoAs == 0) p.NumberText = UnicodeString(parent->id);
        if (settings_.ImportExportNoAs == 1) p.NumberText = UnicodeString(parent->txt);
        if (settings_.ImportExportNameAs == 0) p.NameText = u"-";
        if (settings_.ImportExportNameAs == 1) p.NameText = UnicodeString(parent->id);
        if (settings_.ImportExportNameAs == 2) p.NameText = UnicodeString(parent->txt);
    }
    return p;
}

// Sets what all collected rows have in common and answers the date-time sum of SetDateTime, which
// the caller must keep in the row for the grouping. The category 3 set here is the one
// ResultExists searches for, so the two have to change together.
double CDBImport::FillCommon(ZVRO::AwCEI_TRI_Result* r, ZVRO::AwCEI_TestReport* report, AW::ARoObject* owner,
                             const CStr_DBBase& m, double testDate) {
    r->SetTestReport(report);
    r->SetF_CATEGORY(3);
    if (m.GetParent() && (settings_.ImportExportNoAs == 0 || settings_.ImportExportNoAs == 1))
        r->SetF_TREE_PART_NO(settings_.ImportExportNoAs == 0 ? m.GetParent()->id : m.GetParent()->txt);
    // The grouping number comes once all rows are sorted by their test moment.
    const double set = SetDateTime(r, testDate);
    // If the owner is null or no tree part, the cast gives null and the record is linked to none.
    r->SetFacilityTreePart(dynamic_cast<ZVRO::AwAEI_FacilityTreePart*>(owner));
    return set;
}

// Looks for a measurement record with the same report, tree part, designation, value, unit and
// moment. Callers must pass the final texts, after unit conversion and after the host's
// designation has replaced their own, because those are what the record holds.
bool CDBImport::ResultExists(ZVRO::AwCEI_TestReport* report, AW::ARoObject* owner, const AnsiString& dsgn,
                             double testDate, const AnsiString& value, const AnsiString& unit) {
    // A report this import has just made holds no measurement result yet: they are all stored
    // together once the installation's results are complete.
    if (reportInfo_.IsNew) return false;
    StoredDateTime when = StoredOf(testDate);
    AW::CRoKey key;
    AW::CRoFieldNos fields;
    key.AddInt64(report->GetK_ID());
    fields.Add(1);
    if (auto* part = dynamic_cast<ZVRO::AwAEI_FacilityTreePart*>(owner)) {
        key.AddInt64(part->GetK_ID());
        fields.Add(6);
    }
    // The order of the values must follow the field numbers below: designation 17, category 15,
    // value 22, unit 23.
    key.AddAString(dsgn).AddInt(3).AddAString(value).AddAString(unit);
    fields.Add(17).Add(15).Add(22).Add(23);
    AddDateTimeKey(key, fields, when);
    return db_.LoadRecord(ZVRO::AwCEI_TRI_Result::kClass, key, fields) != nullptr;
}

// The first parameter whose name contains "LEITER" decides; if its value fits no pattern the
// default is answered and later parameters are not tried. The selection list serves as the name,
// and the description only when that is empty.
int CDBImport::GetConductorIndex(const std::vector<CStr_PARAMETER>& params, int defaultIndex) {
    static const struct {
        const char* pattern;
        // The order of the rows matters, since the first pattern found in the value wins. "L+N-PE"
        // also contains "N-PE", so it has to stand before it: the value then gives 13 and not 5.
        int index;
    } rows[] = {{"L+N-PE", 13}, {"L-PE", 1}, {"L1-PE", 2}, {"L2-PE", 3}, {"L3-PE", 4},  {"N-PE", 5},  {"L-N", 6},
                {"L1-N", 7},    {"L2-N", 8}, {"L3-N", 9},  {"L1-L2", 10}, {"L2-L3", 11}, {"L1-L3", 12}};
    for (const CStr_PARAMETER& p : params) {
        AnsiString name = p.selectionlist.IsEmpty() ? p.description : p.selectionlist;
        if (!Has(Up(name), u"LEITER")) continue;
        for (const auto& r : rows)
            if (p.value.Pos(r.pattern) > 0) return r.index;
        return defaultIndex;
    }
    return defaultIndex;
}

// Works like GetConductorIndex: the first factor parameter decides, and 81000 is answered both
// when its value fits no pattern and when there is no such parameter.
int CDBImport::GetFactorCode(const std::vector<CStr_PARAMETER>& params) {
    static const struct {
        const char* pattern;
        int code;
    } rows[] = {{"0.5 +", 81006}, {"0.5x", 81002}, {"1.0x", 81000}, {"1.5x", 81006},
                {"2.0x", 81003},  {"5.0x", 81001}, {"10.0x", 81004}};
    for (const CStr_PARAMETER& p : params) {
        AnsiString name = p.selectionlist.IsEmpty() ? p.description : p.selectionlist;
        UnicodeString up = Up(name);
        if (!Has(up, u"FAKTOR") && !Has(up, u"FACTOR")) continue;
        for (const auto& r : rows)
            if (p.value.Pos(r.pattern) > 0) return r.code;
        return 81000;
    }
    return 81000;
}

namespace {

// Answers the value of the first parameter whose name contains one of the patterns, even if that
// value is empty. Names are raised to upper case before the comparison, so the patterns must be
// written in upper case.
AnsiString ParamValue(const std::vector<CStr_PARAMETER>& params, std::initializer_list<const char16_t*> names) {
    for (const CStr_PARAMETER& p : params) {
        UnicodeString up = Up(p.selectionlist.IsEmpty() ? p.description : p.selectionlist);
        for (const char16_t* n : names)
            if (up.Contains(n)) return p.value;
    }
    return AnsiString();
}

// Needed beside ParamValue, whose empty answer does not tell a missing parameter from one without
// a value.
bool HasParam(const std::vector<CStr_PARAMETER>& params, const char16_t* name) {
    for (const CStr_PARAMETER& p : params)
        if (Up(p.selectionlist.IsEmpty() ? p.description : p.selectionlist).Contains(name)) return true;
    return false;
}

}  // namespace

// Makes one row per result of the measurement, then hands over to the wave signal parameters and
// the verifications. Nothing is saved here; the rows wait in resultRows_ for ImportResults.
void CDBImport::ImportMeasurementResults(CMeasurementObject& m, AW::ARoObject* owner,
                                         ZVRO::AwCEI_TestReport* report) {
    UnicodeString type = Up(m.type);
    // The suffix tells apart results of the same variable taken on different conductors, or with
    // another factor or wave form. It is built once because it comes from the measurement's
    // parameters, not from the single result.
    AnsiString suffix = ParamValue(m.ParameterList, {u"LEITER"});
    if (Has(type, u"IDN") || Has(type, u"IF")) {
        suffix += ParamValue(m.ParameterList, {u"FAKTOR", u"FACTOR"});
        if (HasParam(m.ParameterList, u"WELLE")) suffix += " (" + ParamValue(m.ParameterList, {u"WELLE"}) + ")";
    }
    AnsiString comment = m.txt;
    if (m.txt.LowerCase().Pos("autosave") > 0) comment = AnsiString();
    double testDate = TestDateOf(m.testdate);
    int factorCode = 81000, conductorIndex = 6;
    // The map holds the wave signal entries already written for one measurement, so it must start
    // empty here; otherwise an equal entry of the next measurement would be left out.
    nameMap_.clear();
    bool duplicate = false;
    for (size_t i = 0; i < m.ResultList.size(); ++i) {
        const CStr_RESULT& res = m.ResultList[i];
        // Value, upper limit and lower limit each have a unit and a factor of their own: a value
        // in MOhm may come with a limit in kOhm. A factor of 1.0 stays where the type needs no
        // conversion or the unit is not of the expected kind.
        double fv = 1.0, fu = 1.0, fl = 1.0;
        UnicodeString vu(res.unit), uu(res.upperlimitunit), lu(res.lowerlimitunit);
        UnicodeString var = Up(res.variable);
        const char16_t* contains = nullptr;
        UnicodeString target;
        if (Has(type, u"RISO") || (Has(type, u"IMD") && Has(var, u"RLPE")) || (Has(type, u"ZST") && Has(var, u"ZST"))) {
            contains = u"OHM", target = u"MOhm";
        } else if (Has(type, u"IF") && (Has(var, u"ID") || Has(var, u"I?"))) {
            contains = u"A", target = u"mA";
        } else if ((Has(type, u"ZLPE") || Has(type, u"ZLOOP") || Has(type, u"ZLN")) && Has(var, u"IK")) {
            contains = u"A", target = u"A";
        }
        if (contains) {
            // The unit compared and stored below is vu as it stands after this step, so the
            // conversion has to come before the duplicate check.
            if (vu.UpperCase().Contains(contains)) fv = GetUnitConversionFactor(vu, target);
            if (uu.UpperCase().Contains(contains)) fu = GetUnitConversionFactor(uu, target);
            if (lu.UpperCase().Contains(contains)) fl = GetUnitConversionFactor(lu, target);
        }
        AnsiString dsgn = res.variable;
        if (!suffix.IsEmpty()) dsgn = res.variable + " " + suffix;
        int passed = PassedCodeOf(m.passed);
        AnsiString value(ScaleValueText(UnicodeString(res.value), fv, false, 4));
        // Conductor and factor depend on the measurement's parameters alone, so they are worked
        // out with the first result and reused for the rest.
        if (i == 0) {
            conductorIndex = GetConductorIndex(m.ParameterList, 6);
            factorCode = GetFactorCode(m.ParameterList);
        }
        int code = GetStdMeasuringCodeOf(UnicodeString(m.type), UnicodeString(res.variable), factorCode, conductorIndex);
        // The host's own text for the standard measurement replaces variable and suffix. If the
        // code has no text number, or the text is empty, the designation built above stays.
        if (int textNo = StdMeasuringTextNumber(code); textNo != 0) {
            UnicodeString host = DBImportServices().DBText(textNo);
            if (!host.IsEmpty()) dsgn = AnsiString(host);
        }
        // One result found in the database ends the whole measurement: the remaining results are
        // not looked at, and the return after the loop also leaves out wave signals and
        // verifications. Rows collected before it stay in the list.
        if (ResultExists(report, owner, dsgn, testDate, value, AnsiString(vu))) {
            duplicate = true;
            break;
        }
        auto* r = ZVRO::AwCEI_TRI_Result::Create(db_);
        if (r) {
            const double recordDateTime = FillCommon(r, report, owner, m, testDate);
            r->SetF_DSGN(dsgn);
            r->SetF_STD_MEASURING(code);
            r->SetF_VALUE(value);
            r->SetF_UNIT(AnsiString(vu));
            AnsiString upper(ScaleValueText(UnicodeString(res.upperlimit), fu, true, 4));
            AnsiString lower(ScaleValueText(UnicodeString(res.lowerlimit), fl, true, 4));
            r->SetF_UPPER_LIMIT(upper);
            r->SetF_LOWER_LIMIT(lower);
            // Without any limit there is nothing to judge the value against, so the measurement's
            // verdict is dropped for this row. A measurement marked "false" gives 2 at first, but
            // a result without limits is stored with 0 and does not fail the report. The next
            // result starts from the measurement's verdict again.
            if (upper.IsEmpty() && lower.IsEmpty()) passed = 0;
            r->SetF_TEST_RSLT(passed);
            r->SetF_COMMENT(comment);
            r->SetF_ITEM_NO(static_cast<int32_t>(i) + 1);
            r->SetF_WBE(true);
            CEI_TRI_ResultWithParameter row;
            row.Result = r;
            row.Key = r->GetK_ID();
            row.RecordDateTime = recordDateTime;
            row.Parameter = ParameterOf(m);
            row.PassedCode = passed;
            row.TestDate = testDate;
            row.RatesReport = true;
            resultRows_.push_back(std::move(row));
        }
    }
    if (duplicate) return;
    if (!m.ResultList.empty()) ImportWaveSignalParameters(m, owner, report);
    // Verification records are written once per measurement.
    if (!m.ResultList.empty() || Has(type, u"PRCD") || Has(type, u"LADES\u00c4ULE")) ImportVerifications(m, owner, report);
}

// Stores only rotary field, meter start and break checks and skips the others. Unlike the results,
// a record that already exists skips just that one entry. The rows do not set RatesReport,
// PassedCode or TestDate, which the measured results do set.
void CDBImport::ImportVerifications(CMeasurementObject& m, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report) {
    double testDate = TestDateOf(m.testdate);
    for (size_t j = 0; j < m.VerificationList.size(); ++j) {
        const CStr_VERIFICATION& v = m.VerificationList[j];
        UnicodeString var = Up(v.variable);
        if (!Has(var, u"DREHFELD") && !Has(var, u"ZAEHLERANLAUF") && !Has(var, u"BREAK")) continue;
        AnsiString dsgn = v.variable;
        // The replacement comes before the lookup, since the stored record carries the host's
        // wording and not "BREAK".
        if (Has(var, u"BREAK"))
            dsgn = AnsiString(
                ReplaceFirst(UnicodeString(dsgn), u"BREAK", DBImportServices().DBText(texts::kOpenCircuit)));
        if (ResultExists(report, owner, dsgn, testDate, v.value, AnsiString())) continue;
        auto* r = ZVRO::AwCEI_TRI_Result::Create(db_);
        if (!r) continue;
        const double recordDateTime = FillCommon(r, report, owner, m, testDate);
        r->SetF_DSGN(dsgn);
        r->SetF_VALUE(v.value);
        r->SetF_TEST_RSLT(PassedCodeOf(v.passed));
        r->SetF_COMMENT(m.txt);
        // The number is the place in the verification list, so skipped entries leave gaps: if the
        // first is skipped, the second still gets 2.
        r->SetF_ITEM_NO(static_cast<int32_t>(j) + 1);
        r->SetF_WBE(true);
        CEI_TRI_ResultWithParameter row;
        row.Result = r;
        row.Key = r->GetK_ID();
        row.RecordDateTime = recordDateTime;
        row.Parameter = ParameterOf(m);
        resultRows_.push_back(std::move(row));
    }
}

// Stores the wave signal parameters as rows without a verdict. It makes no database lookup of its
// own and relies on the caller having returned already when the measurement was found to be
// stored.
void CDBImport::ImportWaveSignalParameters(CMeasurementObject& m, AW::ARoObject* owner,
                                           ZVRO::AwCEI_TestReport* report) {
    double testDate = TestDateOf(m.testdate);
    for (size_t k = 0; k < m.ParameterList.size(); ++k) {
        const CStr_PARAMETER& p = m.ParameterList[k];
        if (!Up(p.description).Contains(u"RCD - WELLE SIGNAL")) continue;
        // Description and value together make the entry unique: the same pair twice gives one row,
        // the same description with two values gives two.
        UnicodeString key = UnicodeString(p.description) + u" - " + UnicodeString(p.value);
        if (nameMap_.count(key)) continue;
        nameMap_[key] = key;
        auto* r = ZVRO::AwCEI_TRI_Result::Create(db_);
        if (!r) continue;
        const double recordDateTime = FillCommon(r, report, owner, m, testDate);
        r->SetF_DSGN(p.description);
        r->SetF_VALUE(p.value);
        r->SetF_TEST_RSLT(0);
        r->SetF_COMMENT(m.txt);
        r->SetF_ITEM_NO(static_cast<int32_t>(k) + 1);
        r->SetF_WBE(false);
        CEI_TRI_ResultWithParameter row;
        row.Result = r;
        row.Key = r->GetK_ID();
        row.RecordDateTime = recordDateTime;
        row.Parameter = ParameterOf(m);
        resultRows_.push_back(std::move(row));
    }
}

// Report items and defects.

void CDBImport::ImportReportElement(CStr_REPORT& e, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report) {
    if (Up(e.type) == UnicodeString(u"FEHLER"))
        ImportDefect(e, owner, report);
    else
        ImportReportItem(e, owner, report);
    // The counter moves on even if the element was already stored or had no text, so item numbers
    // follow the position among the installation's report elements and may have gaps.
    ++reportItemNo_;
}

// Stores a visual or functional check as a result record at once, unless an equal one exists.
// Items without a tree part are tied to a result group of the report and marked as general.
void CDBImport::ImportReportItem(CStr_REPORT& e, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report) {
    AnsiString dsgn = e.txt;
    double testDate = TestDateOf(e.testdate);
    int passed = 0;
    UnicodeString valueText;
    // A "true" in the passed text takes precedence over one in the not-passed text; with neither,
    // the verdict is 0 and the value says that the item was not assessed.
    if (e.passed.LowerCase().Pos("true") > 0) {
        passed = 1, valueText = Text(texts::kPassed);
    } else if (e.notpassed.LowerCase().Pos("true") > 0) {
        passed = 2, valueText = Text(texts::kNotPassed);
    } else {
        valueText = Text(texts::kNotAssessed);
    }
    int category = Up(e.type) == UnicodeString(u"ERPROBUNG") ? 2 : 1;
    auto* part = dynamic_cast<ZVRO::AwAEI_FacilityTreePart*>(owner);
    // The group's id is part of the search key, so the group must exist before the lookup, even if
    // the item then turns out to be stored already.
    ZVRO::AwCEI_TRI_Group* group = part ? nullptr : FindOrCreateResultGroup(report, AnsiString());
    StoredDateTime when = StoredOf(testDate);
    AW::CRoKey key;
    AW::CRoFieldNos fields;
    key.AddInt64(report->GetK_ID());
    fields.Add(1);
    if (part) {
        key.AddInt64(part->GetK_ID());
        fields.Add(6);
    } else {
        key.AddInt64(group->GetK_ID());
        fields.Add(2);
    }
    // The verdict is not part of the key: an item with the same text, category and moment counts
    // as present whatever its verdict.
    key.AddAString(dsgn).AddInt(category);
    fields.Add(17).Add(15);
    AddDateTimeKey(key, fields, when);
    if (db_.LoadRecord(ZVRO::AwCEI_TRI_Result::kClass, key, fields)) return;

    itemsWritten_ = true;
    auto* r = ZVRO::AwCEI_TRI_Result::Create(db_);
    if (!r) throw Exception(u"The host created no result.");
    r->SetTestReport(report);
    r->SetF_CATEGORY(category);
    r->SetF_DSGN(dsgn);
    r->SetF_VALUE(AnsiString(valueText));
    r->SetF_TEST_RSLT(passed);
    r->SetF_WBE(false);
    r->SetF_ITEM_NO(reportItemNo_);
    r->SetF_GROUPING_NO(reportItemNo_);
    SetDateTime(r, testDate);
    if (e.GetParent()) r->SetF_TREE_PART_NO(AncestorNumber(*e.GetParent()));
    if (part) {
        r->SetFacilityTreePart(part);
    } else {
        r->SetTRI_Group(group);
        r->SetF_GENERAL(true);
        r->SetF_VALUE_TYPE(3);
    }
    r->SetF_COMMENT(e.type);
    Save(ZVRO::AwCEI_TRI_Result::kClass, r, 2);
    // A passed, dated trial directly below an RCD also updates that device's last test, provided
    // the text names "RCD" or "FI". The date only moves forward: with 45000 stored, a test of
    // 44990 changes nothing.
    if (category == 2 && part && e.GetParent() && e.GetParent()->GetTypeId() == kRcd && testDate != 0 &&
        passed == 1 && (dsgn.Pos("RCD") > 0 || dsgn.Pos("FI") > 0)) {
        if (auto* rcd = dynamic_cast<ZVRO::AwCEI_RCD*>(part); rcd && testDate > rcd->GetF_LAST_TEST().Val) {
            rcd->SetF_LAST_TEST(testDate);
            Save(ZVRO::AwCEI_RCD::kClass, rcd, 1);
        }
    }
    if (passed == 2) reportState_ = 3;
    WidenTestDates(testDate);
    Save(ZVRO::AwCEI_TestReport::kClass, report);
}

// Stores a defect at once and sets the report's state to 3. An element without text is ignored.
void CDBImport::ImportDefect(CStr_REPORT& e, AW::ARoObject* owner, ZVRO::AwCEI_TestReport* report) {
    AnsiString text = e.txt;
    if (text.IsEmpty()) return;
    // The catalogue entry is looked up or created before the duplicate check, so the catalogue
    // holds the text in either case. Only its code is copied to the defect.
    AW::ARoObject* catalogue = FindOrCreateDefect(text);
    double testDate = TestDateOf(e.testdate);
    auto* part = dynamic_cast<ZVRO::AwAEI_FacilityTreePart*>(owner);
    StoredDateTime when = StoredOf(testDate);
    AW::CRoKey key;
    AW::CRoFieldNos fields;
    key.AddInt64(report->GetK_ID());
    fields.Add(1);
    if (part) {
        key.AddInt64(part->GetK_ID());
        fields.Add(6);
    }
    // Without a tree part the key has no field 6; the general flag takes its place, so that a
    // general defect is not confused with an equal one on a part.
    key.AddAString(text).AddBool(!part);
    fields.Add(16).Add(3);
    AddDateTimeKey(key, fields, when);
    if (db_.LoadRecord(ZVRO::AwCEI_TRI_Defect::kClass, key, fields)) return;

    itemsWritten_ = true;
    auto* d = ZVRO::AwCEI_TRI_Defect::Create(db_);
    if (!d) throw Exception(u"The host created no defect.");
    d->SetTestReport(report);
    d->SetF_DEFECT(text);
    if (auto* c = dynamic_cast<ZVRO::AwCEI_Defect*>(catalogue)) d->SetF_CODE(c->GetF_CODE());
    d->SetF_ITEM_NO(reportItemNo_);
    d->SetF_GROUPING_NO(reportItemNo_);
    SetDateTime(d, testDate);
    if (e.GetParent()) d->SetF_TREE_PART_NO(AncestorNumber(*e.GetParent()));
    if (part) d->SetFacilityTreePart(part);
    d->SetF_GENERAL(!part);
    Save(ZVRO::AwCEI_TRI_Defect::kClass, d, 2);
    reportState_ = 3;
    WidenTestDates(testDate);
    Save(ZVRO::AwCEI_TestReport::kClass, report);
}

// The text alone identifies a catalogue entry. A new entry goes into the group "-", which
// FindOrCreateDefectGroup makes the first time it is needed and finds from then on.
AW::ARoObject* CDBImport::FindOrCreateDefect(const AnsiString& text) {
    AW::CRoKey key;
    key.AddAString(text);
    AW::CRoFieldNos fields;
    fields.Add(3);
    if (AW::ARoObject* found = db_.LoadRecord(ZVRO::AwCEI_Defect::kClass, key, fields)) return found;
    auto* d = ZVRO::AwCEI_Defect::Create(db_);
    if (!d) throw Exception(u"The host created no defect catalogue entry.");
    d->SetDefectGroup(dynamic_cast<ZVRO::AwCEI_DefectGroup*>(FindOrCreateDefectGroup()));
    d->SetF_DEFECT(text);
    Save(ZVRO::AwCEI_Defect::kClass, d, 2);
    return d;
}

AW::ARoObject* CDBImport::FindOrCreateDefectGroup() {
    AW::CRoKey key;
    key.AddAString("-");
    AW::CRoFieldNos fields;
    fields.Add(1);
    if (AW::ARoObject* found = db_.LoadRecord(ZVRO::AwCEI_DefectGroup::kClass, key, fields)) return found;
    auto* g = ZVRO::AwCEI_DefectGroup::Create(db_);
    if (!g) throw Exception(u"The host created no defect group.");
    g->SetF_DSGN("-");
    Save(ZVRO::AwCEI_DefectGroup::kClass, g, 2);
    return g;
}

}  // namespace VARN_M
