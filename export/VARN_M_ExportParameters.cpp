// Completing the parameters that the instrument needs and the host lacks: from the export
// defaults of the settings or from what the user entered.
#include "addin/VARN_M_IniFile.h"
#include "export/VARN_M_Export.h"
#include "instrument/VARN_M_Parsing.h"
#include "xml/VARN_M_ValueLists.h"

namespace VARN_M {

namespace {

// Finds the collected element an entry belongs to, or null. Type and number must both match,
// because records of different kinds can carry the same number. The result points into
// db.ObjectList, so a change through it changes what is exported.
CStr_DBBase* ElementOf(CDatabaseObject& db, const CMissingParameter& entry) {
    AnsiString key(entry.objectDbNo);
    for (CStr_DBBase* element : db.ObjectList)
        if (element && element->typeId == entry.objectType && element->dbno == key) return element;
    return nullptr;
}

// The element field that a parameter kind names; null for a pair that names none.
AnsiString* FieldOf(CStr_DBBase& element, int parameterType) {
    // The casts rest on typeId: an element has to carry the number of its own class, or the
    // returned pointer would lead into foreign memory. The switch comes first because one
    // parameter kind can serve several classes; the cross-section, for one, exists for circuits
    // and for equipment.
    switch (element.typeId) {
        case kRcd: {
            auto& rcd = static_cast<CStr_RCD&>(element);
            if (parameterType == kMissingRcdNominalCurrent) return &rcd.nominalcurrent;
            if (parameterType == kMissingRcdFaultCurrent) return &rcd.nominalfaultcurrent;
            if (parameterType == kMissingRcdType) return &rcd.type;
            if (parameterType == kMissingRcdKind) return &rcd.characteristic;
            return nullptr;
        }
        case kCircuit: {
            auto& circuit = static_cast<CStr_CIRCUIT&>(element);
            if (parameterType == kMissingConductorType) return &circuit.typeofconduction;
            if (parameterType == kMissingConductorCount) return &circuit.numberofconduction;
            if (parameterType == kMissingCrossSection) return &circuit.crosssection;
            if (parameterType == kMissingCharacteristic) return &circuit.characteristic;
            if (parameterType == kMissingCircuitNominalCurrent) return &circuit.nominalcurrent;
            return nullptr;
        }
        case kElectricalEquipment: {
            auto& equipment = static_cast<CStr_ELECTRICALEQUIPMENT&>(element);
            if (parameterType == kMissingConductorType) return &equipment.typeofconduction;
            if (parameterType == kMissingConductorCount) return &equipment.numberofconduction;
            if (parameterType == kMissingCrossSection) return &equipment.crosssection;
            return nullptr;
        }
        default:
            return nullptr;
    }
}

AnsiString FirstReplaced(const AnsiString& text, const char16_t* from, const char16_t* to) {
    return AnsiString(ReplaceFirst(UnicodeString(text), from, to));
}

// The forms the instrument reads: escaped angle brackets, a decimal point.
void Normalise(CStr_DBBase& element) {
    if (element.typeId == kCircuit) {
        auto& circuit = static_cast<CStr_CIRCUIT&>(element);
        // This runs once for each entry of an element, so it has to bear repetition: a single <
        // becomes &lt;, which holds no further < and is left alone by the next pass. An ampersand
        // must not be escaped here, or every pass would lengthen the text.
        circuit.characteristic = FirstReplaced(circuit.characteristic, u"<", u"&lt;");
        circuit.characteristic = FirstReplaced(circuit.characteristic, u">", u"&gt;");
        // A cross-section of 1,5 becomes 1.5.
        circuit.crosssection = FirstReplaced(circuit.crosssection, u",", u".");
    } else if (element.typeId == kElectricalEquipment) {
        auto& equipment = static_cast<CStr_ELECTRICALEQUIPMENT&>(element);
        equipment.crosssection = FirstReplaced(equipment.crosssection, u",", u".");
    }
}

// The settings default of a pair, with its unit.
// A unit is appended only when the setting does not already hold it (16A stays 16A).
AnsiString DefaultOf(const CIniFile& settings, int objectType, int parameterType) {
    using P = CIniFile;
    auto value = [&](P::EDefaultParameter which) { return AnsiString(settings.defaultParameters[which]); };
    // For the fault current, 30 becomes 30mA, while 30mA is returned as it is.
    auto with = [](const AnsiString& text, const AnsiString& unit) { return text.Pos(unit) > 0 ? text : text + unit; };
    switch (objectType) {
        case kRcd:
            if (parameterType == kMissingRcdNominalCurrent) return with(value(P::RcdNominalCurrent), "A");
            if (parameterType == kMissingRcdFaultCurrent) return with(value(P::RcdNominalFaultCurrent), "mA");
            if (parameterType == kMissingRcdType) return value(P::RcdType);
            if (parameterType == kMissingRcdKind) return value(P::RcdCharacteristic);
            break;
        case kCircuit:
            if (parameterType == kMissingConductorType) return value(P::CircuitConductorType);
            if (parameterType == kMissingConductorCount) return value(P::CircuitConductors);
            if (parameterType == kMissingCrossSection) return with(value(P::CircuitCrossSection), SquareMillimetreText);
            if (parameterType == kMissingCharacteristic) return value(P::CircuitCharacteristic);
            if (parameterType == kMissingCircuitNominalCurrent) return with(value(P::CircuitNominalCurrent), "A");
            break;
        case kElectricalEquipment:
            if (parameterType == kMissingConductorType) return value(P::EquipmentConductorType);
            if (parameterType == kMissingConductorCount) return value(P::EquipmentConductors);
            if (parameterType == kMissingCrossSection) return with(value(P::EquipmentCrossSection), SquareMillimetreText);
            break;
        default:
            break;
    }
    // The pairs handled above are the same as those in FieldOf. A new parameter kind needs a line
    // in both: known only to FieldOf, it would have its field overwritten with this empty text.
    return AnsiString();
}

}  // namespace

// Writes the entered values into the collected elements. An entry whose element is not in this
// database is passed over, and several entries may lead to the same element, each filling its own
// field.
void CExport::ApplyMissingParameters(CDatabaseObject& db) {
    for (const CMissingParameter& entry : missingParameters) {
        CStr_DBBase* element = ElementOf(db, entry);
        if (!element) continue;
        // The entered value replaces the field's content without a look at what stood there. It is
        // normalised afterwards, so a decimal comma typed by the user is converted too.
        if (AnsiString* field = FieldOf(*element, entry.parameterType)) *field = AnsiString(entry.value);
        Normalise(*element);
    }
}

void CExport::ApplyDefaultParameters(CDatabaseObject& db) {
    // With nothing missing the settings are not opened at all.
    if (missingParameters.empty()) return;
    CIniFile settings;
    for (const CMissingParameter& entry : missingParameters) {
        CStr_DBBase* element = ElementOf(db, entry);
        if (!element) continue;
        // FieldOf goes by the element's type and DefaultOf by the entry's; ElementOf has made sure
        // that the two are equal.
        if (AnsiString* field = FieldOf(*element, entry.parameterType))
            *field = DefaultOf(settings, entry.objectType, entry.parameterType);
        // Comes after the default was written, because a setting may hold a decimal comma as well.
        Normalise(*element);
    }
}

}  // namespace VARN_M
