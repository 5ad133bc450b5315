// The attributes of an export node, in the order and form the instrument reads them.
#include "export/VARN_M_Export.h"
#include "instrument/VARN_M_Parsing.h"
#include "xml/VARN_M_ValueLists.h"

namespace VARN_M {

namespace {

constexpr uint8_t kPlainValue = 2;

// Gathers the attributes in the order of the Add calls, so moving a call in BuildAttributes
// changes the order in the document.
class Builder {
public:
    void Add(const char16_t* name, const AnsiString& value) { list.Add(name, UnicodeString(value), kPlainValue); }
    XML::CAttributes list;
};

// Turns a decimal comma into a point, "2,5" into "2.5". Only the first comma is replaced, and text
// without one passes unchanged.
AnsiString Point(const AnsiString& text) { return AnsiString(ReplaceFirst(UnicodeString(text), u",", u".")); }

// The instrument's key of a display name; empty when the list has none.
AnsiString KeyOf(const TDefMap& names, const AnsiString& name) {
    // CExport::Export enters both the instrument's key and the display name in these maps, each
    // leading to the key. A value that already is a key therefore resolves to itself. Using find
    // rather than the index operator keeps unknown names from being added.
    auto it = names.find(UnicodeString(name));
    return it == names.end() ? AnsiString() : AnsiString(it->second);
}

// A cross section without unit gets it, in the element too: the write-back sees it.
AnsiString WithUnit(AnsiString& crosssection) {
    // The parameter is a reference, so the unit stays in the element, while the decimal point goes
    // only into the returned copy: for "2,5" the element keeps its comma and gains the unit, and
    // the node gets "2.5" with the unit. Pos returns 0 when nothing is found, so a second call
    // adds no second unit, and an empty value stays empty.
    if (!crosssection.IsEmpty() && crosssection.Pos("mm") == 0) crosssection += SquareMillimetreText;
    return Point(crosssection);
}

}  // namespace

// The type id alone decides which element class the casts below assume, and nothing checks it, so
// it must match the object's real class. The element is not const because some cases complete its
// values; BuildNodes calls StoreParameters only afterwards, so those completions can reach the
// host record.
XML::CAttributes CExport::BuildAttributes(int typeId, CStr_DBBase& element) {
    Builder b;
    switch (typeId) {
        case kCustomer:
        case kBuilding:
        case kDistributionCabinet:
            b.Add(u"id", element.id);
            b.Add(u"txt", element.txt);
            b.Add(u"comment", AnsiString());
            break;
        case kRcd: {
            auto& rcd = static_cast<CStr_RCD&>(element);
            b.Add(u"id", rcd.id);
            b.Add(u"txt", rcd.txt);
            b.Add(u"nominalcurrent", Point(rcd.nominalcurrent));
            b.Add(u"nominalfaultcurrent", Point(rcd.nominalfaultcurrent));
            // An element with this override is written as an RCM node by ExportNodeName. It
            // carries its own comment and no characteristic.
            if (rcd.writeKind == kRcm) {
                b.Add(u"comment", rcd.comment);
                b.Add(u"type", KeyOf(definitionLists.RcdTypes, rcd.type));
            } else {
                b.Add(u"type", KeyOf(definitionLists.RcdTypes, rcd.type));
                // The characteristic is looked up among the RCD kinds, not in the Characteristics
                // list, which serves the circuits.
                b.Add(u"characteristic", KeyOf(definitionLists.RcdKinds, rcd.characteristic));
                b.Add(u"comment", AnsiString());
            }
            break;
        }
        case kCircuit: {
            auto& circuit = static_cast<CStr_CIRCUIT&>(element);
            b.Add(u"id", circuit.id);
            b.Add(u"txt", circuit.txt);
            b.Add(u"typeofconduction", circuit.typeofconduction);
            b.Add(u"crosssection", WithUnit(circuit.crosssection));
            b.Add(u"nominalcurrent", Point(circuit.nominalcurrent));
            b.Add(u"numberofconduction", circuit.numberofconduction);
            AnsiString characteristic = KeyOf(definitionLists.Characteristics, circuit.characteristic);
            // A characteristic that the list does not know is sent as its own text, with the first
            // "&lt;" and the first "&gt;" turned back into plain signs: "&lt;B&gt;" becomes "<B>".
            if (characteristic.IsEmpty()) {
                UnicodeString plain = ReplaceFirst(UnicodeString(circuit.characteristic), u"&lt;", u"<");
                characteristic = AnsiString(ReplaceFirst(plain, u"&gt;", u">"));
            }
            b.Add(u"characteristic", characteristic);
            b.Add(u"comment", AnsiString());
            break;
        }
        case kElectricalEquipment: {
            auto& equipment = static_cast<CStr_ELECTRICALEQUIPMENT&>(element);
            b.Add(u"id", equipment.id);
            b.Add(u"txt", equipment.txt);
            // These overrides also change the node name in ExportNodeName, and such a node ends
            // after id, txt and comment. The break leaves the outer switch, so no equipment values
            // follow.
            if (equipment.writeKind == kGrounding || equipment.writeKind == kImd || equipment.writeKind == kMeasuringPoint) {
                b.Add(u"comment", equipment.comment);
                break;
            }
            b.Add(u"count", equipment.count);
            AnsiString kind = KeyOf(definitionLists.EquipmentKinds, equipment.type);
            // An equipment kind missing from the list falls back to this key, so the type is never
            // sent empty.
            b.Add(u"type", kind.IsEmpty() ? AnsiString("TS1104") : kind);
            b.Add(u"typeofconduction", equipment.typeofconduction);
            b.Add(u"numberofconduction", equipment.numberofconduction);
            b.Add(u"crosssection", WithUnit(equipment.crosssection));
            b.Add(u"location", equipment.location);
            b.Add(u"comment", AnsiString());
            break;
        }
        case kMachine: {
            auto& machine = static_cast<CStr_MACHINE&>(element);
            b.Add(u"id", machine.id);
            b.Add(u"txt", machine.txt);
            b.Add(u"comment", AnsiString());
            b.Add(u"manufacturer", machine.manufacturer);
            b.Add(u"serialno", AnsiString());
            b.Add(u"type", AnsiString());
            break;
        }
        case kEpConductor: {
            auto& conductor = static_cast<CStr_EP_CONDUCTOR&>(element);
            // The defaults are put into the element itself, not just into the node, so a later
            // StoreParameters sees them as well.
            if (conductor.typeofconduction.IsEmpty()) conductor.typeofconduction = "NYM-J";
            if (conductor.crosssection.IsEmpty()) conductor.crosssection = "1.5";
            b.Add(u"id", conductor.id);
            b.Add(u"txt", conductor.txt);
            b.Add(u"comment", AnsiString());
            b.Add(u"typeofconduction", conductor.typeofconduction);
            if (conductor.crosssection.Pos("mm") == 0) b.Add(u"crosssection", Point(conductor.crosssection) + SquareMillimetreText);
            break;
        }
        case kEpBusbar:
            b.Add(u"id", element.id);
            b.Add(u"txt", element.txt);
            // Unlike the customer, building and cabinet nodes, a busbar passes on its own comment.
            b.Add(u"comment", element.comment);
            break;
        default:
            break;
    }
    return b.list;
}

}  // namespace VARN_M
