// The chosen measurements converted in time order, numbered, optionally filtered and handed to
// the host's open installation test, which then gets the report fields of the highest values.
#include <algorithm>

#include "addin/AW_ListDialogs.h"
#include "addin/VARN_M_Ci18n.h"
#include "baselib/strings/Btl_str_utilitiesa.h"
#include "baselib/values/Utl_cvariant.h"
#include "dialogs/U_VARNM_PROGRESSBAR.h"
#include "dialogs/U_VARNM_ResultFilter.h"
#include "dialogs/VARN_M_DialogServices.h"
#include "hostdb/ZVRO_Tables.h"
#include "import/VARN_M_ImportTexts.h"
#include "import/VARN_M_MPwrInstTester.h"
#include "instrument/VARN_M_DriverServices.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {
namespace {

// Both values count in days, the time as a fraction of one, so their sum orders the records: date
// 45000 with time 0.5 gives 45000.5, noon of that day.
double DateTimeOf(ZVRO::AwCEI_TRI_Result* r) { return r->GetF_DATE().Val + r->GetF_TIME().Val; }

}  // namespace

// Works in a fixed order: gather the chosen measurements, convert and write them, then fill the
// header fields from what the conversion left in state_. Returns false when no measurement is
// left, when the result filter is declined or when the user cancels.
bool CMPwrInstTester::WriteInstallationData(CCompleteXMLObject& data, const CFilterObjects& chosen) {
    try {
        CInstTestSettings settings = ReadSettings();
        state_.Measurements.clear();
        TakeTesterIdentity(data.TestDevice);
        // The names and their flags are reset before the conversion and read only after it, so
        // that values of an earlier import cannot reach the header fields.
        state_.TesterName = UnicodeString();
        state_.SameTester = false;
        state_.InstallationName = UnicodeString();
        state_.SameInstallation = false;
        // Nothing fills the chosen machines yet: while none is chosen the machine filter takes
        // every measurement rather than none.
        const bool machineFilter = state_.ImportKind == 2 && settings.DisplayMachineFilter && !state_.ChosenMachines.empty();
        for (CStr_DBBase* e : data.Database.ObjectList) {
            auto* m = dynamic_cast<CMeasurementObject*>(e);
            // The cast gives null for a null entry as well as for an element of another type, so
            // both are skipped here.
            if (!m || !IsMeasurementChosen(*m, chosen)) continue;
            if (!machineFilter || (m->GetParent() && state_.ChosenMachines.count(UnicodeString(m->GetParent()->guid))))
                state_.Measurements.push_back(m);
        }
        if (state_.Measurements.empty()) {
            DialogMessageBox(Text(texts::kNoMeasurementsToTakeOver), MB_OK | MB_ICONINFORMATION);
            return false;
        }
        if (!ConvertMeasurements()) return false;
        if (state_.ImportKind == 0 && state_.SameInstallation && !state_.InstallationName.IsEmpty()) {
            try {
                AW::CLST_VDE_0100 report(0, true);
                if (report.GetStringValueOf(u"F_ANLAGE").IsEmpty()) report.SetStringValueOf(u"F_ANLAGE", state_.InstallationName);
            } catch (const Exception&) {
                // The report's installation name is a convenience; the results are with the host.
            }
        }
        if (state_.ImportKind == 1 && state_.SameTester && !state_.TesterName.IsEmpty()) SetFieldValue(0, state_.TesterName);
        return true;
    } catch (const Exception& e) {
        // The user's cancel of the designation warning ends the write; any other failure is the
        // import's and is shown there.
        if (e.Message.Pos(u"DO_CANCEL") > 0) {
            // The exception may have left a phase before that phase's own StopPhase was reached,
            // so the progress is ended here.
            ProgressForm().StopPhase();
            return false;
        }
        throw;
    }
}

void CMPwrInstTester::TakeTesterIdentity(const CStr_TESTDEVICE& device) {
    AW::CTesterInfo& info = TesterIdentity();
    if (info.manufacturer != UnicodeString(device.manufacturer)) info.manufacturer = UnicodeString(device.manufacturer);
    if (info.type != UnicodeString(device.type)) info.type = UnicodeString(device.type);
    if (info.serialNumber != UnicodeString(device.serialno)) info.serialNumber = UnicodeString(device.serialno);
}

// Runs in stages that build on each other: import each measurement into Results, sort the rows by
// time, number them, let the user filter them, write them. Only a declined filter makes it return
// false.
bool CMPwrInstTester::ConvertMeasurements() {
    CInstTestSettings settings = ReadSettings();
    state_.Results.clear();
    state_.WrittenKeys.clear();
    state_.MeasurementNo = 0;
    TDLG_PROGRESSBAR& form = ProgressForm();
    form.PrepareMeasurementConvert(static_cast<int>(state_.Measurements.size()));
    form.StartPhase();
    for (size_t i = 0; i < state_.Measurements.size(); ++i) {
        // Counts from 1 and must be set before ImportMeasurement runs, so that it holds the
        // position of the measurement being imported.
        state_.MeasurementNo = static_cast<int>(i) + 1;
        ImportMeasurement(*state_.Measurements[i]);
        form.StepAndCheckCancel();
    }
    form.StopPhase();
    form.PrepareResultWrite(3 * static_cast<int>(state_.Results.size()));
    form.StartPhase();
    // The records' date-times, read once for the sort and the numbering.
    for (CEI_TRI_ResultWithParameter& row : state_.Results) row.RecordDateTime = DateTimeOf(row.Result);
    // Stable, so that a measurement's first result stays before the others of its moment and
    // still starts their line.
    std::stable_sort(state_.Results.begin(), state_.Results.end(),
                     [](const CEI_TRI_ResultWithParameter& a, const CEI_TRI_ResultWithParameter& b) {
                         return a.RecordDateTime < b.RecordDateTime;
                     });
    int group = 1;
    std::vector<double> numbered;
    for (size_t j = 0; j < state_.Results.size(); ++j) {
        const double t = state_.Results[j].RecordDateTime;
        // Each moment gets the next number when it is first met, and all rows of that moment
        // receive it at once. Times 10.0, 10.0 and 10.5 give the groups 1, 1 and 2. Exact
        // comparison works because the times are stored values that are not calculated again.
        if (std::find(numbered.begin(), numbered.end(), t) == numbered.end()) {
            numbered.push_back(t);
            for (CEI_TRI_ResultWithParameter& row : state_.Results)
                if (row.RecordDateTime == t) row.Result->SetF_GROUPING_NO(group);
            ++group;
        }
        form.StepWithoutCancel();
    }
    form.StopPhase();
    // Stays true when the filter is switched off or there are no rows, so WriteResults runs
    // without asking.
    bool ok = true;
    if (settings.MeasurementFilter && !state_.Results.empty()) {
        std::unique_ptr<TDLG_ResultFilter> filter(new TDLG_ResultFilter(nullptr));
        ok = filter->Execute(state_.Results);
    }
    if (ok) WriteResults();
    return ok;
}

// Passes the rows to WriteResult in their sorted order and puts a caption or a new value group
// before them wherever the tested object changes. What counts as a change depends on ImportKind.
void CMPwrInstTester::WriteResults() {
    if (state_.Results.empty()) return;
    CInstTestSettings settings = ReadSettings();
    std::vector<ZVRO::AwCEI_TRI_Result*> earth, touch, drop;
    CParameter current;
    // The numbering starts at 1, so -1 differs from every group and the first row opens one.
    int lastGroup = -1;
    TDLG_PROGRESSBAR& form = ProgressForm();
    form.PrepareResultWrite(static_cast<int>(state_.Results.size()));
    form.StartPhase();
    for (size_t k = 0; k < state_.Results.size(); ++k) {
        CEI_TRI_ResultWithParameter& row = state_.Results[k];
        // A row without a record is left out entirely: it opens no group, is not counted and does
        // not advance the progress.
        if (!row.Result) continue;
        const CParameter& p = row.Parameter;
        if (k == 0) current = p;
        const int grouping = row.Result->GetF_GROUPING_NO();
        if (state_.ImportKind == 1) {
            if (grouping != lastGroup) {
                UTL::CVariant number(p.NumberText);
                // The object kind itself travels in the pointer argument. It is a plain number and
                // must not be dereferenced.
                NewValueGroupFor(reinterpret_cast<void*>(static_cast<intptr_t>(p.ObjectKind)), &number);
                lastGroup = grouping;
            }
        } else if (state_.ImportKind == 2) {
            if (grouping != lastGroup) {
                AW::CPwrInstResult caption(p.NameText);
                AddResult(&caption);
                lastGroup = grouping;
            }
        } else if (settings.ImportPInstNewLine || row.First || p.NumberText != current.NumberText ||
                   p.NameText != current.NameText) {
            // For the remaining import kinds a caption is due when the setting asks for one per
            // row, when the row is marked First, or when number or name differ from the last
            // captioned row. Comparing with that row keeps consecutive results of one object under
            // one caption.
            AW::CPwrInstResult caption(p.NameText);
            AddResult(&caption);
            current = p;
        }
        WriteResult(row.Result, p);
        ++state_.ImportedCount;
        // These three codes feed the highest values for the report below; other results are
        // written but not collected.
        switch (row.Result->GetF_STD_MEASURING()) {
            case 90000: earth.push_back(row.Result); break;
            case 82003: touch.push_back(row.Result); break;
            case 121000: drop.push_back(row.Result); break;
            default: break;
        }
        // The progress is stepped after the row was passed on, so a cancel noticed here finds it
        // and the rows before it written. This method does not take them back.
        form.StepAndCheckCancel();
    }
    if (state_.ImportKind == 0) {
        AW::CLST_VDE_0100 report(0, true);
        if (double v = MaxResultValue(earth); v > 0) report.SetStringValueOf(u"F_ERDUNGS_WIDERSTAND", FloatToStr(v));
        if (double v = MaxResultValue(touch); v > 0) report.SetStringValueOf(u"F_RCD_U_L", FloatToStr(v));
        // A field is touched only if a value above 0 was found, so an existing entry survives an
        // import without such results. Drops of 2 and 3 give the text "3%" and set both marks.
        if (double v = MaxResultValue(drop); v > 0) {
            report.SetStringValueOf(u"F_ERPROBUNG_10_TEXT", FloatToStr(v) + u"%");
            report.SetStringValueOf(u"F_ERPROBUNG_10", u"X");
            report.SetStringValueOf(u"F_ERPROBUNG_11", u"X");
        }
    }
    form.StopPhase();
}

// Starts at 0 and skips texts that do not convert, so 0 means that there was no usable positive
// value. The values 3, an unreadable text and 5 give 5.
double CMPwrInstTester::MaxResultValue(const std::vector<ZVRO::AwCEI_TRI_Result*>& records) {
    double max = 0;
    for (ZVRO::AwCEI_TRI_Result* r : records) {
        double v = 0;
        if (BTL::ToDouble(r->GetF_VALUE(), v) && v > max) max = v;
    }
    return max;
}

}  // namespace VARN_M
