// Host tree records to element objects: fields, tag overrides, parents and the parameters that
// the instrument needs and the host lacks.
#include "hostdb/ZVRO_Tables.h"

#include "export/VARN_M_Export.h"
#include "instrument/VARN_M_ModelChecks.h"
#include "instrument/VARN_M_Parsing.h"
#include "platform/vcl/SysUtils.h"

namespace VARN_M {

// The kind takes part in the search as well as the id, so records of two kinds with the same id
// are told apart. Null means that no element exists yet, and the writers below then create one.
CStr_DBBase* FindElement(CDatabaseObject& db, int32_t kind, int64_t id) {
    auto it = FindObjectByDbNo(db.ObjectList.begin(), db.ObjectList.end(), kind, id);
    return it == db.ObjectList.end() ? nullptr : *it;
}

// Serves for ids and for plain counts: 3 becomes "3". A number never gives an empty text, which
// matters to the checks for missing parameters.
AnsiString DbNoText(int64_t id) { return AnsiString(std::to_string(static_cast<long long>(id))); }

namespace {

// "2,5" becomes "2.5"; an empty text stays empty, so the check for a missing cross-section still
// works afterwards.
AnsiString FirstCommaToPoint(const AnsiString& text) { return AnsiString(ReplaceFirst(UnicodeString(text), u",", u".")); }

// Cable fields of a circuit or equipment: a cable type that is not the no-value entry.
template <typename Element>
void FillCable(Element& element, ZVRO::AwCEI_CableType* cable) {
    // The caller must have ruled out a null cable. Because the count is a number, this field is
    // filled for any cable that gets here, and a conductor count is recorded as missing only when
    // no usable cable was found.
    element.numberofconduction = DbNoText(cable->GetF_LEAD_COUNT());
    element.crosssection = Trim(cable->GetF_LEAD_CROSS_SECTION());
    element.typeofconduction = Trim(cable->GetF_CABLE_DSGN());
}

}  // namespace

// Compares the whole designation without regard to case; a text that merely contains the no-value
// marker still counts as a value.
bool CExport::IsNoValue(const AnsiString& designation) const {
    return AnsiSameText(UnicodeString(designation), markers_.noValue);
}

// Both fields are emptied first, so a choice that names neither field leaves it blank. With noAs_
// 0 and nameAs_ 2 the number becomes the id and the designation the text; with noAs_ 0 and nameAs_
// 1 the id ends up as the designation and the text stays empty.
void CExport::SetNumberAndName(CStr_DBBase& element, ZVRO::AwAEI_FacilityTreePart* record) const {
    element.id = AnsiString();
    element.txt = AnsiString();
    if (noAs_ == 0) element.id = record->GetF_NO();
    if (noAs_ == 1) element.txt = record->GetF_NO();
    // Written second: the designation wins when both name one field.
    if (nameAs_ == 1) element.id = record->GetF_DSGN();
    if (nameAs_ == 2) element.txt = record->GetF_DSGN();
}

// Has to run before RecordMissing, which copies dbno, id and txt from the element into its entry.
void CExport::CommonFields(CStr_DBBase& element, ZVRO::AwAEI_FacilityTreePart* record) const {
    element.hostTreeId = record->GetK_FACILITY_TREE_ID();
    element.dbno = DbNoText(record->GetK_ID());
    element.comment = AnsiString(RtfToPlainText(UnicodeString(record->GetF_MEMO())));
    SetNumberAndName(element, record);
}

// Adds one entry per missing field, so one element can own several. The facility comes from the
// current-facility members, which must already describe the facility being exported; the flag on
// the element marks it however many entries it has.
void CExport::RecordMissing(CStr_DBBase& element, int parameterType) {
    CMissingParameter p;
    p.objectDbNo = UnicodeString(element.dbno);
    p.objectNo = UnicodeString(element.id);
    p.objectName = UnicodeString(element.txt);
    p.objectType = element.typeId;
    p.facilityNo = currentFacilityNo;
    p.facilityName = currentFacilityDsgn;
    p.facilityId = currentFacilityId;
    p.parameterType = parameterType;
    missingParameters.push_back(p);
    element.missingParameters = true;
}

// A cabinet can be reached by more than one path, so an existing element is reused and at most
// gains the parent it lacked. For a new one, the circuit that feeds it takes precedence over the
// parent passed in.
CStr_DBBase* CExport::WriteDistributor(CStr_DBBase* parent, ZVRO::AwCEI_Distributor* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kDistributionCabinet, record->GetK_ID())) {
        if (!found->parent && parent) found->parent = parent;
        return found;
    }
    if (ZVRO::AwCEI_Circuit* feeding = record->GetCircuit()) parent = GetCircuitObject(feeding, db);
    auto* element = new CStr_DISTRIBUTIONCABINET(parent);
    CommonFields(*element, record);
    ZVRO::AwCEI_DistributorType* type = record->GetDistributorType();
    // The marker counts only in square brackets and anywhere in the type's designation. Pos is
    // 1-based and gives 0 for no match, hence the comparison with zero.
    if (type && !t885Instrument_ && type->GetF_DSGN().Pos(AnsiString("[") + markers_.machine + "]") > 0) element->writeKind = kMachine;
    // Listed before its RCDs and circuits are collected, so that a lookup made from below finds
    // this cabinet instead of creating a second one.
    db.ObjectList.push_back(element);
    CollectRCDs(element, record->GetRCDs(), db);
    CollectCircuits(element, record->GetCircuits(), db);
    return element;
}

// Works like WriteDistributor, with the conductor that leads to the bar taking the place of the
// feeding circuit. The bar is listed before its own conductors are collected, because those look
// their bar up again through GetEPBBarObject.
CStr_DBBase* CExport::WriteEPBBar(CStr_DBBase* parent, ZVRO::AwCEI_EPB_Bar* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kEpBusbar, record->GetK_ID())) {
        if (!found->parent && parent) found->parent = parent;
        return found;
    }
    if (ZVRO::AwCEI_EPB_Conductor* conductor = record->GetEPB_Conductor()) parent = GetEPBConductorObject(conductor, db);
    auto* element = new CStr_EP_BUSBAR(parent);
    CommonFields(*element, record);
    db.ObjectList.push_back(element);
    CollectEPBConductors(element, record->GetEPB_Conductors(), db);
    return element;
}

// The bar named by the record wins over the parent passed in. Nothing is collected below a
// conductor here, and no missing parameters are recorded for it.
CStr_DBBase* CExport::WriteEPBConductor(CStr_DBBase* parent, ZVRO::AwCEI_EPB_Conductor* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kEpConductor, record->GetK_ID())) {
        if (!found->parent && parent) found->parent = parent;
        return found;
    }
    if (ZVRO::AwCEI_EPB_Bar* bar = record->GetEPB_Bar()) parent = GetEPBBarObject(bar, db);
    auto* element = new CStr_EP_CONDUCTOR(parent);
    CommonFields(*element, record);
    if (ZVRO::AwCEI_EPB_ConductorType* type = record->GetEPB_ConductorType()) {
        AnsiString designation = type->GetF_DSGN();
        int slash = designation.Pos("/");
        // The part before the first slash is the conductor type, the rest the cross-section. For
        // "Cu/16" the slash is at 3, so SubString(1, 2) gives "Cu" and SubString(4, 2) gives "16".
        // Without a slash, or with one in first place and nothing before it, no type text results;
        // without any slash both fields stay untouched.
        if (slash > 0) {
            element->typeofconduction = designation.SubString(1, slash - 1);
            element->crosssection = designation.SubString(slash + 1, designation.Length() - slash);
        }
    }
    db.ObjectList.push_back(element);
    return element;
}

// Null means that the equipment is not exported, so callers must allow for it. An element that
// already exists is returned as it is, its parent unchanged, unlike in the cabinet and busbar
// writers.
CStr_DBBase* CExport::WriteEquipment(CStr_DBBase* parent, ZVRO::AwCEI_Equipment* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    ZVRO::AwCEI_Circuit* circuit = record->GetCircuit();
    if (record->GetReference5() && !circuit) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kElectricalEquipment, record->GetK_ID())) return found;
    ZVRO::AwCEI_EPB_Conductor* conductor = record->GetReference7();
    // Equipment of a tree the user left out stays out.
    if (circuit && treeChoice == 1) return nullptr;
    // Choice 1 drops equipment on a circuit and choice 0 equipment on a conductor; any other value
    // keeps both.
    if (conductor && treeChoice == 0) return nullptr;
    // The circuit is asked first, so it becomes the parent of a record that has both links. With
    // neither link the parent passed in stays.
    if (circuit)
        parent = GetCircuitObject(circuit, db);
    else if (conductor)
        parent = GetEPBConductorObject(conductor, db);
    auto* element = new CStr_ELECTRICALEQUIPMENT(parent);
    CommonFields(*element, record);
    ZVRO::AwCEI_EquipmentType* type = record->GetEquipmentType();
    if (type) {
        AnsiString designation = type->GetF_DSGN();
        // The first marker that matches decides, in the order grounding, IMD, measuring point; a
        // designation that holds two of them gets the earlier kind. Empty markers are left out of
        // the search, and the markers are looked for without brackets.
        if (!markers_.grounding.IsEmpty() && designation.Pos(markers_.grounding) > 0)
            element->writeKind = kGrounding;
        else if (!markers_.imd.IsEmpty() && designation.Pos(markers_.imd) > 0)
            element->writeKind = kImd;
        else if (!markers_.measuringPoint.IsEmpty() && designation.Pos(markers_.measuringPoint) > 0)
            element->writeKind = kMeasuringPoint;
        element->type = designation;
    }
    element->count = DbNoText(record->GetF_COUNT());
    ZVRO::AwCEI_CableType* cable = record->GetCableType();
    if (cable && !IsNoValue(cable->GetF_DSGN())) FillCable(*element, cable);
    // The location number is passed on only when host numbers serve as ids.
    if (ZVRO::AwCEI_Location* location = record->GetLocation())
        if (noAs_ == 0) element->location = location->GetF_NO();
    element->crosssection = FirstCommaToPoint(element->crosssection);
    // The checks come after all sources have been read. Equipment without a usable cable gets
    // three entries, yet it is still listed and exported.
    if (element->typeofconduction.IsEmpty()) RecordMissing(*element, kMissingConductorType);
    if (element->numberofconduction.IsEmpty()) RecordMissing(*element, kMissingConductorCount);
    if (element->crosssection.IsEmpty()) RecordMissing(*element, kMissingCrossSection);
    db.ObjectList.push_back(element);
    return element;
}

// An existing RCD is returned unchanged. A new one is listed even when values are missing; the
// gaps are only recorded.
CStr_DBBase* CExport::WriteRCD(CStr_DBBase* parent, ZVRO::AwCEI_RCD* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kRcd, record->GetK_ID())) return found;
    auto* element = new CStr_RCD(parent);
    CommonFields(*element, record);
    if (ZVRO::AwCEI_RCD_Type* type = record->GetRCD_Type()) {
        AnsiString designation = type->GetF_DSGN();
        // A no-value type leaves all four fields empty, so the checks below record them instead of
        // passing on the placeholder.
        if (!IsNoValue(designation)) {
            element->nominalcurrent = NumberWithAmpere(type->GetF_I_N());
            element->nominalfaultcurrent = NumberWithMilliampere(type->GetF_I_DELTA_N());
            element->characteristic = MapRcdKind(UnicodeString(Trim(designation)));
            element->type = MapRcdType(type->GetF_RCD_TYPE(), UnicodeString(type->GetF_COMMENT()));
        }
        // Tested outside the no-value branch and before the checks, because the kind check below
        // depends on writeKind.
        if (designation.Pos(AnsiString("[") + markers_.rcm + "]") > 0) element->writeKind = kRcm;
    }
    // A value that the instrument's list does not hold is recorded as missing too, although the
    // element keeps it. The fault current is tested for emptiness only.
    if (element->nominalcurrent.IsEmpty() || !IsRatedCurrentInList(element->nominalcurrent))
        RecordMissing(*element, kMissingRcdNominalCurrent);
    if (element->nominalfaultcurrent.IsEmpty()) RecordMissing(*element, kMissingRcdFaultCurrent);
    if (element->type.IsEmpty() || !IsRcdTypeInList(element->type)) RecordMissing(*element, kMissingRcdType);
    // A residual current monitor is excused from having a kind; its other three parameters are
    // still required.
    if (element->writeKind != kRcm && (element->characteristic.IsEmpty() || !IsRcdKindInList(element->characteristic)))
        RecordMissing(*element, kMissingRcdKind);
    db.ObjectList.push_back(element);
    return element;
}

// The parent is taken as passed, and an existing circuit is returned unchanged. The rated current
// and characteristic come from the protective device, the conductor data from the cable, so either
// one can be missing alone.
CStr_DBBase* CExport::WriteCircuit(CStr_DBBase* parent, ZVRO::AwCEI_Circuit* record, CDatabaseObject& db) {
    if (!record) return nullptr;
    if (CStr_DBBase* found = FindElement(db, kCircuit, record->GetK_ID())) return found;
    auto* element = new CStr_CIRCUIT(parent);
    CommonFields(*element, record);
    if (ZVRO::AwCEI_OCP_Type* device = record->GetOCP_Type()) {
        element->nominalcurrent = NumberWithAmpere(device->GetF_I_N());
        ZVRO::AwCEI_OCP_Characteristic* characteristic = device->GetOCP_Characteristic();
        if (characteristic && !IsNoValue(characteristic->GetF_DSGN())) {
            // Traced through these steps, " B>1,5" is trimmed, becomes "B>1.5" and is stored as
            // "B&gt;1.5".
            UnicodeString text = ReplaceFirst(UnicodeString(Trim(characteristic->GetF_DSGN())), u",", u".");
            // Stored escaped, as the host keeps these characteristics.
            text = ReplaceFirstMatch(text, u"<", u"&lt;");
            text = ReplaceFirstMatch(text, u">", u"&gt;");
            element->characteristic = AnsiString(text);
        }
    }
    ZVRO::AwCEI_CableType* cable = record->GetCableType();
    if (cable && !IsNoValue(cable->GetF_DSGN())) FillCable(*element, cable);
    element->crosssection = FirstCommaToPoint(element->crosssection);
    // The list check needs the unescaped text, so "B&gt;1.5" is turned back into "B>1.5" for the
    // comparison while the element keeps the escaped form.
    UnicodeString plain = ReplaceFirst(ReplaceFirst(UnicodeString(element->characteristic), u"&lt;", u"<"), u"&gt;", u">");
    if (element->characteristic.IsEmpty() || !IsCharacteristicInList(AnsiString(plain)))
        RecordMissing(*element, kMissingCharacteristic);
    if (element->numberofconduction.IsEmpty()) RecordMissing(*element, kMissingConductorCount);
    if (element->nominalcurrent.IsEmpty()) RecordMissing(*element, kMissingCircuitNominalCurrent);
    if (element->crosssection.IsEmpty()) RecordMissing(*element, kMissingCrossSection);
    if (element->typeofconduction.IsEmpty()) RecordMissing(*element, kMissingConductorType);
    db.ObjectList.push_back(element);
    return element;
}

}  // namespace VARN_M
