// The element objects of a data set's DATABASE section, as 8-bit texts the XML carries, and
// the records below a measurement.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"
#include "xml/VARN_M_ObjectPtrMap.h"

namespace VARN_M {

// Copies are plain member copies. The virtual destructor lets an object be destroyed through a
// pointer to this base, whatever its real class is.
class CStr_Base {
public:
    CStr_Base() = default;
    virtual ~CStr_Base();
    CStr_Base(const CStr_Base&) = default;
    CStr_Base& operator=(const CStr_Base&) = default;

    // Same number and designation; the comment does not count.
    bool operator==(const CStr_Base& other) const { return id == other.id && txt == other.txt; }

    // Two objects with different comments are still equal if this and txt agree.
    AnsiString id;
    AnsiString txt;
    AnsiString comment;
};

// Element kinds.
enum : int32_t {
    // The kind says which class an object is, not which node it came from. The import makes a
    // kBuilding from an INSTALLATION node as well as from a BUILDING node, and an RCBO node
    // becomes a kCircuit.
    kCustomer = 1,
    kBuilding = 2,
    kDistributionCabinet = 3,
    kRcd = 4,
    kCircuit = 5,
    kMeasurement = 6,
    kElectricalEquipment = 7,
    kReport = 8,
    kMachine = 9,
    kGrounding = 10,
    kRcm = 11,
    kEpConductor = 12,
    kEpBusbar = 13,
    kImd = 14,
    kMeasuringPoint = 15,
};

// An object of the database tree. It knows its parent but holds no list of its children, so
// finding children means searching the element list for objects whose parent points here.
class CStr_DBBase : public CStr_Base {
public:
    // The type must match the class being constructed: the import casts a parent to
    // CMeasurementObject on the strength of this number alone. A null parent stands for an object
    // without one.
    CStr_DBBase(int32_t type, CStr_DBBase* parentObject) : typeId(type), parent(parentObject) {}
    ~CStr_DBBase() override;

    int32_t GetTypeId() const { return typeId; }
    CStr_DBBase* GetParent() const { return parent; }

    AnsiString dbno;
    // The import fills an empty guid with a new one, except for a customer, whose guid stays
    // empty.
    AnsiString guid;
    bool missingParameters = false;
    int64_t hostTreeId = 0;
    int32_t typeId;
    int32_t writeKind = 0;
    CStr_DBBase* parent;  // not owned
};

// Makes a class whose constructor fixes its kind, so that callers pass only the parent. The last
// argument is a run of member declarations, each with its own semicolon, and may be left out. The
// destructor is only declared here, so a class added with this macro also needs a destructor
// definition in a source file.
#define ZENTA_ELEMENT_CLASS(Name, Kind, ...)                                          \
    class Name : public CStr_DBBase {                                                 \
    public:                                                                           \
        explicit Name(CStr_DBBase* parentObject) : CStr_DBBase(Kind, parentObject) {} \
        ~Name() override;                                                             \
        __VA_ARGS__                                                                   \
    }

ZENTA_ELEMENT_CLASS(CStr_CUSTOMER, kCustomer);
ZENTA_ELEMENT_CLASS(CStr_BUILDING, kBuilding);
ZENTA_ELEMENT_CLASS(CStr_DISTRIBUTIONCABINET, kDistributionCabinet);
ZENTA_ELEMENT_CLASS(CStr_RCD, kRcd, AnsiString nominalcurrent; AnsiString nominalfaultcurrent;
                    AnsiString type; AnsiString characteristic;);
// Serves RCBO nodes too; their circuitcharacteristic attribute lands in characteristic. The import
// cuts crosssection down to its first number with a decimal point: "1,5 mm" is stored as "1.5".
ZENTA_ELEMENT_CLASS(CStr_CIRCUIT, kCircuit, AnsiString typeofconduction; AnsiString numberofconduction;
                    AnsiString crosssection; AnsiString characteristic; AnsiString nominalcurrent;
                    AnsiString nominalfaultcurrent;);
ZENTA_ELEMENT_CLASS(CStr_ELECTRICALEQUIPMENT, kElectricalEquipment, AnsiString count; AnsiString type;
                    AnsiString typeofconduction; AnsiString numberofconduction; AnsiString crosssection;
                    AnsiString location;);
ZENTA_ELEMENT_CLASS(CStr_REPORT, kReport, AnsiString type; AnsiString testdate; AnsiString tester;
                    AnsiString testing; AnsiString passed; AnsiString notpassed;);
// The import reads no manufacturer, serialno or type for a machine, so these three stay empty
// after it.
ZENTA_ELEMENT_CLASS(CStr_MACHINE, kMachine, AnsiString nominalcurrent; AnsiString typeofconduction;
                    AnsiString numberofconduction; AnsiString crosssection; AnsiString characteristic;
                    AnsiString manufacturer; AnsiString serialno; AnsiString type;);
ZENTA_ELEMENT_CLASS(CStr_GROUNDING, kGrounding);
ZENTA_ELEMENT_CLASS(CStr_RCM, kRcm, AnsiString nominalcurrent; AnsiString nominalfaultcurrent;
                    AnsiString type;);
ZENTA_ELEMENT_CLASS(CStr_EP_CONDUCTOR, kEpConductor, AnsiString typeofconduction; AnsiString crosssection;);
ZENTA_ELEMENT_CLASS(CStr_EP_BUSBAR, kEpBusbar);
ZENTA_ELEMENT_CLASS(CStr_IMD, kImd);
ZENTA_ELEMENT_CLASS(CStr_MEASURINGPOINT, kMeasuringPoint);

#undef ZENTA_ELEMENT_CLASS

// When selectionlist is empty and description is not, the import copies description into it.
struct CStr_PARAMETER {
    AnsiString selectionlist;
    AnsiString description;
    AnsiString value;
};

// The import splits value and both limits into number and unit. "<0.5 MOhm" becomes "<0.5" with
// the unit "MOhm"; the relation sign stays with the number. A text without a unit, even an empty
// one, takes the result's own unit attribute instead.
struct CStr_RESULT {
    AnsiString variable;
    AnsiString value;
    AnsiString unit;
    AnsiString lowerlimit;
    AnsiString lowerlimitunit;
    AnsiString upperlimit;
    AnsiString upperlimitunit;
    AnsiString lowertolerance;
    AnsiString uppertolerance;
    AnsiString setpoint;
    AnsiString passed;
};

// Unlike a result, its value is not split: a unit written in it stays there.
struct CStr_VERIFICATION {
    AnsiString variable;
    AnsiString value;
    AnsiString setpoint;
    AnsiString passed;
};

// One MEASUREMENT with its records in document order.
class CMeasurementObject : public CStr_DBBase {
public:
    explicit CMeasurementObject(CStr_DBBase* parentObject) : CStr_DBBase(kMeasurement, parentObject) {}
    ~CMeasurementObject() override;

    AnsiString type;
    AnsiString testdate;
    AnsiString tester;
    AnsiString completed;
    AnsiString passed;
    // The records lie in the vectors by value, so a reference to one holds only until its list has
    // to grow. The import reserves room for the records that follow the measurement.
    std::vector<CStr_PARAMETER> ParameterList;
    std::vector<CStr_RESULT> ResultList;
    std::vector<CStr_VERIFICATION> VerificationList;
};

// An item of a selection list: its number and text.
class CStr_LISTITEM : public CStr_Base {
public:
    ~CStr_LISTITEM() override;
};

using CObjectPtrVec = std::vector<CStr_DBBase*>;


// The first non-null element of that kind in [first, last) whose field equals the value; last
// when there is none.
CObjectPtrVec::iterator FindObjectByDbNo(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last,
                                         int32_t kind, int64_t dbno);
CObjectPtrVec::iterator FindObjectByDbNoText(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last,
                                             int32_t kind, const UnicodeString& dbno);
// Designations may repeat. To go on to the next match, search again from one past the iterator
// returned.
CObjectPtrVec::iterator FindObjectByTxt(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last,
                                        int32_t kind, const AnsiString& txt);
CObjectPtrVec::iterator FindObjectById(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last,
                                       int32_t kind, const AnsiString& id);

}  // namespace VARN_M
