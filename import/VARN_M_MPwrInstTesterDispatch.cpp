// Every measurement reaches the converter of its keyword; every converted result reaches the
// host value by value.
#include "addin/VARN_M_Ci18n.h"
#include "dialogs/U_VARNM_Settings.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "hostdb/ZVRO_Tables.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_MPwrInstTester.h"
#include "instrument/VARN_M_Parsing.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {
namespace {

// Chooses a converter for each measurement by its keyword and collects the records it makes, which
// WriteResult later breaks into coded entries for the host. ImportMeasurement first builds one
// CParameter from the elements above the measurement, then runs over the results; AppendResult
// stores each record with a copy of that parameter in state_.Results. The converters depend on the
// column text, conductor index and factor code that ImportMeasurement puts into state_ at the
// first result, and they come back to CreateResult here to make the record.
struct DispatchRow {
    CKeywordTest keyword;
    CMPwrInstTester::Converter converter;
};

using T = CMPwrInstTester;

// First row whose test holds; the order decides between overlapping keywords.
const DispatchRow kDispatch[] = {
    {{CKeywordTest::Contains, {u"RISO"}}, &T::ConvertRISO},
    {{CKeywordTest::Equals, {u"RLO", u"RLO-25A"}}, &T::ConvertRLO},
    {{CKeywordTest::Contains, {u"IMD"}}, &T::ConvertIMD},
    {{CKeywordTest::Contains, {u"RCM-UIDN"}}, &T::ConvertRCM_UIDN},
    {{CKeywordTest::Contains, {u"URES"}}, &T::ConvertURES},
    {{CKeywordTest::Equals, {u"RE"}}, &T::ConvertRE},
    {{CKeywordTest::Contains, {u"ZLN"}}, &T::ConvertZLN},
    {{CKeywordTest::Contains, {u"ZLPE", u"ZLOOP"}}, &T::ConvertZLPE},
    {{CKeywordTest::Contains, {u"IF"}}, &T::ConvertIF},
    {{CKeywordTest::Contains, {u"IDN", u"I?N"}}, &T::ConvertIDN},
    {{CKeywordTest::Contains, {u"ZST"}}, &T::ConvertZST},
    {{CKeywordTest::Contains, {u"ZAEHLER"}}, &T::ConvertZAEHLER},
    {{CKeywordTest::Contains, {u"ZANGE"}}, &T::ConvertZANGE},
    {{CKeywordTest::Contains, {u"UISO"}}, &T::ConvertUISO},
    {{CKeywordTest::BeginsWith, {u"U"}}, &T::ConvertU},
    {{CKeywordTest::Equals, {u"RE-BAT"}}, &T::ConvertRE_BAT},
    {{CKeywordTest::Equals, {u"IL"}}, &T::ConvertIL},
    {{CKeywordTest::Equals, {u"HV-AC"}}, &T::ConvertHV_AC},
    {{CKeywordTest::Contains, {u"PRCD", u"LADES\u00C4ULE"}}, &T::ConvertVerification},
    {{CKeywordTest::Contains, {u"REISO"}}, &T::ConvertREISO},
};

// The number or name of an element as the settings choose them.
UnicodeString NumberOf(const CStr_DBBase& e, int noAs) {
    // Setting 0 takes the id and 1 the text; any other value gives an empty number, which
    // WriteParameterColumns then leaves out.
    if (noAs == 0) return UnicodeString(e.id);
    if (noAs == 1) return UnicodeString(e.txt);
    return UnicodeString();
}

// The values are shifted by one against NumberOf: 0 gives a dash, 1 the id and 2 the text. The
// dash is what BuildMeasurementParameter tests for before it asks about missing designations.
UnicodeString NameOf(const CStr_DBBase& e, int nameAs) {
    if (nameAs == 0) return u"-";
    if (nameAs == 1) return UnicodeString(e.id);
    if (nameAs == 2) return UnicodeString(e.txt);
    return UnicodeString();
}

UnicodeString WithoutFirstMilliampere(const AnsiString& text) {
    UnicodeString s(text);
    // Removes just the two letters, so "30 mA" becomes "30 " with its space.
    if (int at = s.Pos(u"mA"); at > 0) s.Delete(at, 2);
    return s;
}

// The cable and protective-device data of the nearest circuit, equipment or residual-current
// device above a measurement.
void TakeObjectData(const CStr_DBBase& x, CParameter& p) {
    if (auto* c = dynamic_cast<const CStr_CIRCUIT*>(&x)) {
        p.TypeOfConduction = UnicodeString(c->typeofconduction);
        p.NumberOfConductors = UnicodeString(c->numberofconduction);
        p.CrossSection = UnicodeString(c->crosssection);
        // A rated fault current marks the circuit's protective device as a residual-current
        // device. The same two source fields then go to the Rcd group instead of the Ocp group,
        // and the other group is emptied so that only one reaches the host.
        if (!c->nominalfaultcurrent.IsEmpty()) {
            p.RcdCharacteristic = UnicodeString(c->characteristic);
            p.RcdRatedCurrent = UnicodeString(c->nominalcurrent);
            p.RcdRatedFaultCurrent = WithoutFirstMilliampere(c->nominalfaultcurrent);
            p.OcpCharacteristic = p.OcpRatedCurrent = UnicodeString();
        } else {
            p.OcpCharacteristic = UnicodeString(c->characteristic);
            p.OcpRatedCurrent = UnicodeString(c->nominalcurrent);
            p.RcdCharacteristic = p.RcdRatedCurrent = p.RcdRatedFaultCurrent = UnicodeString();
        }
    } else if (auto* e = dynamic_cast<const CStr_ELECTRICALEQUIPMENT*>(&x)) {
        p.TypeOfConduction = UnicodeString(e->typeofconduction);
        p.NumberOfConductors = UnicodeString(e->numberofconduction);
        p.CrossSection = UnicodeString(e->crosssection);
    } else if (auto* r = dynamic_cast<const CStr_RCD*>(&x)) {
        p.RcdType = UnicodeString(r->type);
        p.RcdRatedCurrent = UnicodeString(r->nominalcurrent);
        p.RcdRatedFaultCurrent = WithoutFirstMilliampere(r->nominalfaultcurrent);
        p.RcdCharacteristic = UnicodeString(r->characteristic);
    } else if (auto* m = dynamic_cast<const CStr_RCM*>(&x)) {
        p.RcdType = UnicodeString(m->type);
        p.RcdRatedCurrent = UnicodeString(m->nominalcurrent);
        p.RcdRatedFaultCurrent = WithoutFirstMilliampere(m->nominalfaultcurrent);
        // The dash is not empty, so the characteristic column is still sent for this kind of
        // device.
        p.RcdCharacteristic = u"-";
    }
}

}  // namespace

// Date and time read back from their texts in the system's short forms, so the time has whole
// seconds.
void SetResultDateTime(ZVRO::AwCEI_TRI_Result* record, TDateTime t) {
    TDateTime d, h;
    // A text that cannot be read back stores the zero date, which TDateTime counts as 30 December
    // 1899.
    record->SetF_DATE(TryStrToDate(DateToStr(t), d) ? d : TDateTime(0.0));
    record->SetF_TIME(TryStrToTime(TimeToStr(t), h) ? h : TDateTime(0.0));
}

void CMPwrInstTester::ImportMeasurement(CMeasurementObject& m) {
    // Cleared before anything else, so that no value of the previous measurement gets into this
    // one.
    state_.ColumnText = UnicodeString();
    state_.ConductorIndex = 0;
    state_.FactorCode = 81000;
    // Runs even for a measurement without results, so its tester still counts for SameTester and
    // the designation question may still appear.
    CParameter p = BuildMeasurementParameter(m);
    TDateTime t(0.0);
    if (!m.testdate.IsEmpty()) {
        try {
            t = ParseDateTimeText(UnicodeString(m.testdate));
        } catch (const Exception&) {
            // An unreadable date does not stop the import; the results carry the zero date, as
            // they do for an empty one.
            t = TDateTime(0.0);
        }
    }
    const int n = static_cast<int>(m.ResultList.size());
    const UnicodeString keyword = UnicodeString(m.type).UpperCase();
    for (int i = 0; i < n; ++i) {
        // The parameter list belongs to the whole measurement, so it is evaluated once and the
        // later results reuse the values in state_.
        if (i == 0) {
            state_.ColumnText = BuildColumnText(m.ParameterList);
            state_.ConductorIndex = GetConductorIndex(m.ParameterList, 1);
            state_.FactorCode = GetFactorCode(m.ParameterList);
        }
        // The first matching row wins: "RCM-UIDN" also contains IDN but reaches ConvertRCM_UIDN,
        // and "URES" is taken before the row for a leading U.
        for (const DispatchRow& row : kDispatch) {
            if (!Holds(row.keyword, keyword)) continue;
            const Converter convert = row.converter;
            AppendResult((this->*convert)(m, i, t), i == 0, p);
            // Meter tests and voltage measurements add their verification after the last result.
            if (i == n - 1) {
                // With three results this happens at index 2, after the normal record has been
                // added. The converter that was chosen decides, not the keyword, and the
                // rotating-field record is looked up only for ConvertU.
                if (convert == &T::ConvertZAEHLER)
                    AppendResult(ConvertVerification(m, i, t), i == 0, p);
                else if (convert == &T::ConvertU && EnsureRotaryFieldMeasuring())
                    AppendResult(ConvertVerification(m, i, t), i == 0, p);
            }
            break;
        }
        // Independent of the dispatch: it runs for every result of a measurement with parameters,
        // even when no keyword matched.
        if (!m.ParameterList.empty()) AppendResult(ConvertWaveSignal(m, i, t), i == 0, p);
    }
}

// Collects what all results of the measurement share: comment, number, name, object kind and the
// numbers of the elements above it. It also updates the tester and installation comparison in
// state_, and it throws when the user cancels at the designation question.
CParameter CMPwrInstTester::BuildMeasurementParameter(const CMeasurementObject& m) {
    CInstTestSettings settings = ReadSettings();
    CParameter p;
    UnicodeString comment(m.txt);
    if (comment.LowerCase().Contains(u"autosave")) comment = UnicodeString();
    // A text "Kitchen" becomes "[Kitchen] " in front of the other texts; kind 2 takes it
    // unchanged.
    if (state_.ImportKind != 2 && !comment.IsEmpty()) comment = u"[" + comment + u"] ";
    p.MeasurementText = comment;

    const UnicodeString tester(m.tester);
    // The first tester that is not empty sets the name to compare with. Testers A, B, A leave
    // SameTester false, because nothing sets it back once a name is held.
    if (state_.TesterName.IsEmpty()) {
        state_.SameTester = true;
        state_.TesterName = tester;
    }
    if (state_.TesterName != tester) state_.SameTester = false;

    const CStr_DBBase* a = m.GetParent();
    if (!a) return p;
    p.NumberText = settings.ImportExportNoAs <= 1 ? NumberOf(*a, settings.ImportExportNoAs) : UnicodeString();
    p.NameText = NameOf(*a, settings.ImportExportNameAs);
    // Asked once per import, since Import2 resets the flag. Yes goes on with the dash, No opens
    // the settings and Cancel ends the import.
    if (!state_.DesignationWarningShown && (state_.ImportKind == 0 || state_.ImportKind == 2) && p.NameText == u"-") {
        state_.DesignationWarningShown = true;
        int answer = DialogMessageBox(Text(texts::kNoDesignationQuestion), MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDNO) {
            std::unique_ptr<TDLG_Settings> form(new TDLG_Settings(nullptr));
            // Import2 looks for this text to end the import quietly. After an accepted form this
            // measurement keeps the settings read above; the next one reads them again.
            if (!form->Execute(2, false)) throw Exception(u"DO_CANCEL");
        } else if (answer == IDCANCEL) {
            throw Exception(u"DO_CANCEL");
        }
    }
    // Only the direct parent decides the object kind; a type that is not listed keeps the default
    // of CParameter.
    switch (a->GetTypeId()) {
        case kDistributionCabinet: p.ObjectKind = 7; break;
        case kCircuit: p.ObjectKind = 5; break;
        case kRcd:
        case kRcm: p.ObjectKind = 6; break;
        case kElectricalEquipment:
        case kGrounding:
        case kImd: p.ObjectKind = 4; break;
        case kMeasuringPoint: p.ObjectKind = 3; break;
        default: break;
    }
    // Climbs from the parent towards the root and returns at the first listed type. A measurement
    // below a circuit therefore never reaches its building and gets no installation name.
    for (const CStr_DBBase* x = a; x; x = x->GetParent()) {
        if (state_.ImportKind == 0) TakeObjectData(*x, p);
        const UnicodeString txt(x->txt);
        // Each higher element goes in front: an unlisted element A below a cabinet B gives first
        // "A" and then "B.A".
        p.DesignationPath = p.DesignationPath.IsEmpty() ? txt : txt + u"." + p.DesignationPath;
        const UnicodeString n = NumberOf(*x, settings.ImportExportNoAs);
        switch (x->GetTypeId()) {
            case kDistributionCabinet: p.CabinetNo = n; return p;
            case kMachine: p.MachineNo = n; return p;
            case kCircuit:
                p.CircuitNos.push_back(n);
                p.CircuitNo = n;
                return p;
            case kRcd:
            case kRcm:
                p.RcdNos.push_back(n);
                p.RcdNo = n;
                return p;
            case kBuilding:
                // With name setting 0 every building is called "-", so different buildings then
                // count as the same installation.
                p.InstallationName = NameOf(*x, settings.ImportExportNameAs);
                if (state_.InstallationName.IsEmpty()) {
                    state_.SameInstallation = true;
                    state_.InstallationName = p.InstallationName;
                }
                if (state_.InstallationName != p.InstallationName) state_.SameInstallation = false;
                return p;
            case kElectricalEquipment:
            case kGrounding:
            case kImd:
            case kMeasuringPoint: p.EquipmentNo = n; return p;
            default: break;
        }
    }
    // Reached when no element up to the root has a listed type; the path is complete, but no
    // number column is set.
    return p;
}

ZVRO::AwCEI_TRI_Result* CMPwrInstTester::CreateResult(int code, const UnicodeString& unit, const UnicodeString& comment,
                                                      TDateTime testDate, double fl, double fu, double fv,
                                                      CStr_RESULT r) {
    ZVRO::AwCEI_TRI_Result* record = ZVRO::AwCEI_TRI_Result::Create(HostDatabase());
    if (!record) return nullptr;
    record->SetF_STD_MEASURING(code);
    // The value is multiplied by the factor that belongs to the converted unit, so fv and unit
    // must come from the same conversion. The limits use their own factors.
    record->SetF_VALUE(AnsiString(ScaleValueText(UnicodeString(r.value), fv, false, 4)));
    record->SetF_UNIT(AnsiString(unit));
    SetResultDateTime(record, testDate);
    // Results made under the same MeasurementNo share this number, which keeps them together as
    // one group.
    record->SetF_GROUPING_NO(state_.MeasurementNo);
    record->SetF_UPPER_LIMIT(AnsiString(ScaleValueText(UnicodeString(r.upperlimit), fu, true, 4)));
    record->SetF_LOWER_LIMIT(AnsiString(ScaleValueText(UnicodeString(r.lowerlimit), fl, true, 4)));
    record->SetF_COMMENT(AnsiString(comment));
    return record;
}

void CMPwrInstTester::AppendResult(ZVRO::AwCEI_TRI_Result* record, bool first, CParameter p) {
    // Converters answer null for a duplicate or an invalid index, so callers pass their answer on
    // unchecked.
    if (!record) return;
    CEI_TRI_ResultWithParameter row;
    row.Result = record;
    row.Parameter = std::move(p);
    row.First = first;
    state_.Results.push_back(std::move(row));
}

AW::CPwrInstResult CMPwrInstTester::MakeValueEntry(ZVRO::AwCEI_TRI_Result* record) {
    return AW::CPwrInstResult(record->GetF_STD_MEASURING(), UnicodeString(record->GetF_VALUE()),
                              UnicodeString(record->GetF_UNIT()));
}

// Sends one record as a series of coded entries: the object's columns, then value, verdict,
// limits, time and date.
void CMPwrInstTester::WriteResult(ZVRO::AwCEI_TRI_Result* record, CParameter p) {
    if (!record) return;
    WriteParameterColumns(std::move(p));
    AW::CPwrInstResult value = MakeValueEntry(record);
    AddResult(&value);
    // Carries the number from GetPassedState: 0 undecided, 1 passed, 2 failed.
    AW::CPwrInstResult verdict(2000, UnicodeString::FromUtf8(std::to_string(record->GetF_TEST_RSLT())), u"");
    AddResult(&verdict);
    // A missing limit is left out and not sent as an empty text; the lower limit below is treated
    // the same way.
    if (AnsiString upper = record->GetF_UPPER_LIMIT(); !upper.IsEmpty()) {
        AW::CPwrInstResult limit(2001, UnicodeString(upper), u"");
        AddResult(&limit);
    }
    if (AnsiString lower = record->GetF_LOWER_LIMIT(); !lower.IsEmpty()) {
        AW::CPwrInstResult limit(2002, UnicodeString(lower), u"");
        AddResult(&limit);
    }
    // The time goes out as a fraction of a day, so 18:00 is 0.75; the date below is a count of
    // days.
    AW::CPwrInstResult time(1006, FloatToStr(record->GetF_TIME().Val), u"");
    AddResult(&time);
    AW::CPwrInstResult date(1005, FloatToStr(record->GetF_DATE().Val), u"");
    AddResult(&date);
}

}  // namespace VARN_M
