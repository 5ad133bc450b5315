// Host records to element objects and element objects to node attributes, checked against the
// instrument's vocabulary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/U_VARNM_MissingParameter.h"
#include "export/VARN_M_Export.h"
#include "hostdb/HostFixture.h"
#include "hostdb/ZVRO_AwCDatabase.h"
#include "hostdb/ZVRO_Tables.h"

using namespace ZVRO;
using hostdb_test::HostDb;
using hostdb_test::HostEnvironment;
using VARN_M::CExport;

namespace {

// Follows the export from host records to the attributes sent to the instrument: first the text
// conversions alone, then BuildAttributes on elements made by hand, then the walk over saved
// records into a list of elements. The record tests share one order: create and link the records,
// save them, call ReadSettings, and only then ask the exporter for elements, which it appends to
// the fixture's list. The environment registered here belongs to gtest, and as a static
// initializer it is in place before the tests run.
const auto* gEnvironment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

// The match is case-sensitive, so "rcd 40a" yields nothing. PRCD-S, RCD-S and SRCD all contain
// "RCD" and must still come back as their own kind, not as the plain RCD.
TEST(ExportConversions, RcdKindsTypesAndCurrentsInTheInstrumentsWords) {
    struct Kind {
        const char16_t* designation;
        const char* kind;
    } const kinds[] = {
        {u"PRCD-S 30mA", "PRCD-S"}, {u"RCD-S 300mA", "RCD-S"}, {u"SRCD", "SRCD"},   {u"PRCD-K", "PRCD-K"},
        {u"G/R (VSK) 30mA", "G/R (VSK)"}, {u"RCBO B16", "RCBO"}, {u"RCD 40A", "RCD"}, {u"rcd 40a", ""},
        {u"FI-Schalter", ""},
    };
    for (const Kind& k : kinds) EXPECT_EQ(CExport::MapRcdKind(k.designation), AnsiString(k.kind)) << UnicodeString(k.designation).ToUtf8();

    // The number picks the type when the text has no tag: 0 gives A, 1 gives AC and 3 gives B+,
    // while 5 gives an empty text. Free text such as "allstromsensitiv" does not change the
    // choice.
    EXPECT_EQ(CExport::MapRcdType(0, u""), AnsiString("A"));
    EXPECT_EQ(CExport::MapRcdType(3, u""), AnsiString("B+"));
    EXPECT_EQ(CExport::MapRcdType(5, u""), AnsiString(""));
    EXPECT_EQ(CExport::MapRcdType(1, u"allstromsensitiv"), AnsiString("AC"));
    EXPECT_EQ(CExport::MapRcdType(2, u"[RCD-TYP:B - MI]"), AnsiString("B - MI")) << "the tag wins";

    EXPECT_EQ(CExport::NumberWithAmpere("25"), AnsiString("25A"));
    EXPECT_EQ(CExport::NumberWithAmpere("0,03 A"), AnsiString("0,03A")) << "a comma stays";
    // A text without digits leaves the bare unit, whereas an empty text stays empty and gets no
    // unit.
    EXPECT_EQ(CExport::NumberWithAmpere("ohne"), AnsiString("A"));
    EXPECT_EQ(CExport::NumberWithAmpere(""), AnsiString(""));
    EXPECT_EQ(CExport::NumberWithMilliampere("30 mA"), AnsiString("30mA"));
    EXPECT_EQ(CExport::NumberWithMilliampere(""), AnsiString(""));
}

// Types 2, 4 and 8 show the unit rule: "1,5" becomes "1.5mm²", and "30mA" is not given a second
// mA. Types 0 and 1 carry no unit, so "3" stays "3".
TEST(MissingParameterValues, AValueGetsItsUnitOnceAndADecimalPoint) {
    struct Case {
        int type;
        const char16_t* entered;
        const char16_t* stored;
    } const cases[] = {
        {2, u"1,5", u"1.5mm\u00B2"}, {2, u"1,5mm\u00B2", u"1.5mm\u00B2"}, {8, u"10", u"10A"},
        {4, u"30mA", u"30mA"},        {3, u"25A", u"25A"},                 {0, u"NYM-J", u"NYM-J"},
        {1, u"3", u"3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDLG_MissingParameter::WithUnit(c.type, c.entered), UnicodeString(c.stored))
            << c.type << " " << UnicodeString(c.entered).ToUtf8();
}

// Attribute names and values of a node, "name=value" in order.
std::vector<std::string> Attributes(CExport& exporter, VARN_M::CStr_DBBase& element) {
    std::vector<std::string> out;
    // BuildAttributes can change the element it is given: the circuit test below finds a unit
    // added to crosssection afterwards. A second call on the same element may therefore start from
    // other field values than the first.
    const XML::CAttributes attributes = exporter.BuildAttributes(element.typeId, element);
    for (const XML::CAttribute& a : attributes.List())
        out.push_back(a.GetName().ToUtf8() + "=" + a.GetValue().ToUtf8());
    return out;
}

// gtest builds a new fixture for each test, so the list sizes asserted below count only what that
// test exported.
class ExportElements : public HostDb {
protected:
    AwCDatabase db;
    CExport exporter;
    VARN_M::CDatabaseObject elements;
};

TEST_F(ExportElements, AttributesFollowTheInstrumentsOrderAndForms) {
    // The lists are keyed by the host's own text, including its escaped form "&lt;", and hold the
    // word the instrument expects.
    exporter.DefinitionLists().RcdKinds[u"Fehlerstrom-Schutzeinrichtung"] = u"RCD";
    exporter.DefinitionLists().Characteristics[u"gL/gG &lt;0.4s"] = u"gG04";

    VARN_M::CStr_CIRCUIT circuit(nullptr);
    circuit.id = "F1";
    circuit.txt = "Flur";
    circuit.crosssection = "1,5";
    // This text has no entry in the list, so it is sent as it is, only with "&lt;" turned into
    // "<". The variant with 0.4s further down has an entry and becomes gG04.
    circuit.characteristic = "gL/gG &lt;5s";
    circuit.nominalcurrent = "16,0A";
    EXPECT_EQ(Attributes(exporter, circuit),
              (std::vector<std::string>{"id=F1", "txt=Flur", "typeofconduction=", "crosssection=1.5mm²",
                                        "nominalcurrent=16.0A", "numberofconduction=", "characteristic=gL/gG <5s",
                                        "comment="}));
    // The element keeps its decimal comma while the attribute gets a point. The superscript two is
    // the single byte B2 here but UTF-8 in the attribute.
    EXPECT_EQ(circuit.crosssection, AnsiString("1,5mm\xB2")) << "the unit stays in the element for the write-back";
    circuit.characteristic = "gL/gG &lt;0.4s";
    EXPECT_EQ(Attributes(exporter, circuit)[6], "characteristic=gG04");

    VARN_M::CStr_RCD rcd(nullptr);
    rcd.characteristic = "Fehlerstrom-Schutzeinrichtung";
    // A type outside the vocabulary is sent as an empty attribute. The comment also goes out empty
    // while the element is written as an RCD.
    rcd.type = "unbekannt";
    rcd.comment = "Keller";
    EXPECT_EQ(Attributes(exporter, rcd), (std::vector<std::string>{"id=", "txt=", "nominalcurrent=", "nominalfaultcurrent=",
                                                                    "type=", "characteristic=RCD", "comment="}));
    // The write kind, not the class, selects the attribute set: as kRcm the same object loses its
    // characteristic, sends its comment and puts type last.
    rcd.writeKind = VARN_M::kRcm;
    EXPECT_EQ(Attributes(exporter, rcd), (std::vector<std::string>{"id=", "txt=", "nominalcurrent=", "nominalfaultcurrent=",
                                                                    "comment=Keller", "type="}));

    VARN_M::CStr_EP_CONDUCTOR conductor(nullptr);
    // Empty fields of a conductor are filled with defaults, NYM-J and 1.5mm², unlike the circuit
    // above, whose empty typeofconduction stays empty.
    EXPECT_EQ(Attributes(exporter, conductor),
              (std::vector<std::string>{"id=", "txt=", "comment=", "typeofconduction=NYM-J", "crosssection=1.5mm²"}));
    conductor.crosssection = "4 mm\xB2";
    EXPECT_EQ(Attributes(exporter, conductor).size(), 4u) << "a cross section with its unit is not sent";

    VARN_M::CStr_ELECTRICALEQUIPMENT equipment(nullptr);
    equipment.type = "Leuchte";
    EXPECT_EQ(Attributes(exporter, equipment)[3], "type=TS1104");
    // As kGrounding the equipment loses its type attribute and also changes its node name.
    equipment.writeKind = VARN_M::kGrounding;
    equipment.comment = "Fundament";
    EXPECT_EQ(Attributes(exporter, equipment), (std::vector<std::string>{"id=", "txt=", "comment=Fundament"}));
    EXPECT_EQ(VARN_M::ExportNodeName(equipment), u"GROUNDING");

    VARN_M::CStr_CUSTOMER customer(nullptr);
    customer.comment = "nicht senden";
    // The attribute itself is still sent, but empty, so the customer's comment does not leave the
    // host.
    EXPECT_EQ(Attributes(exporter, customer), (std::vector<std::string>{"id=", "txt=", "comment="}));
    VARN_M::CStr_IMD imd(nullptr);
    EXPECT_TRUE(Attributes(exporter, imd).empty()) << "an IMD as a type of its own gets no attributes";
}

// A circuit that is its own superior through a chain, a bar and a conductor that name each
// other, and RCDs that are each other's upstream device: the walk ends and such records have
// no parent.
TEST_F(ExportElements, ReferenceCyclesEndTheChainInsteadOfTheProgram) {
    AwCEI_Circuit* a = AwCEI_Circuit::Create(db);
    AwCEI_Circuit* b = AwCEI_Circuit::Create(db);
    a->SetF_NO("A");
    b->SetF_NO("B");
    // Each circuit names the other as its superior and neither has a distributor, so the walk
    // upwards from a comes back to a without finding a cabinet.
    a->SetCircuit(b);
    b->SetCircuit(a);
    a->Save(true);
    b->Save(true);
    AwCEI_RCD* r1 = AwCEI_RCD::Create(db);
    AwCEI_RCD* r2 = AwCEI_RCD::Create(db);
    r1->SetRCD(r2);
    r2->SetRCD(r1);
    r1->Save(true);
    r2->Save(true);
    AwCEI_EPB_Bar* bar = AwCEI_EPB_Bar::Create(db);
    AwCEI_EPB_Conductor* conductor = AwCEI_EPB_Conductor::Create(db);
    bar->SetEPB_Conductor(conductor);
    conductor->SetEPB_Bar(bar);
    bar->Save(true);
    conductor->Save(true);

    exporter.ReadSettings();
    EXPECT_EQ(exporter.GetCircuitObject(a, elements), nullptr) << "a chain that ends nowhere is not exported";
    // From r1 the walk reaches r2, whose upstream device is r1 again. It stops there, which leaves
    // a chain of two elements: the one returned and its parent.
    VARN_M::CStr_DBBase* first = exporter.GetRCDObject(r1, elements);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->parent, nullptr);
    EXPECT_EQ(first->parent->parent, nullptr) << "the RCD met again on its own chain is created without parent";
    EXPECT_EQ(exporter.GetEPBBarObject(bar, elements), nullptr);
    // The size is checked after all three calls, so it also proves that the refused circuit and
    // bar left no half-built elements behind.
    EXPECT_EQ(elements.ObjectList.size(), 2u) << "only the two RCDs";
}

TEST_F(ExportElements, MissingParametersAreRecordedOncePerElementInTheirOrder) {
    AwCEI_Distributor* cabinet = AwCEI_Distributor::Create(db);
    cabinet->SetF_NO("UV1");
    cabinet->Save(true);
    AwCEI_RCD* rcd = AwCEI_RCD::Create(db);
    rcd->SetDistributor(cabinet);
    rcd->Save(true);
    AwCEI_Circuit* circuit = AwCEI_Circuit::Create(db);
    circuit->SetDistributor(cabinet);
    circuit->Save(true);

    exporter.ReadSettings();
    // Writing the cabinet also brings in the devices assigned to it, which makes three elements:
    // the cabinet, the RCD and the circuit.
    VARN_M::CStr_DBBase* parent = exporter.WriteDistributor(nullptr, cabinet, elements);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(elements.ObjectList.size(), 3u);
    // This repeated request comes before the parameters are read on purpose: a second recording
    // for the circuit would lengthen the list compared below.
    EXPECT_EQ(exporter.GetCircuitObject(circuit, elements), elements.ObjectList[2]) << "reached again: the same element";
    std::vector<int> kinds;
    for (const VARN_M::CMissingParameter& p : exporter.MissingParameters()) kinds.push_back(p.parameterType);
    // Each kind from 0 to 8 appears exactly once, in the order of recording and not of the
    // numbers.
    EXPECT_EQ(kinds, (std::vector<int>{3, 4, 5, 6, 7, 1, 8, 2, 0}));
}

TEST_F(ExportElements, CabinetsAreOrderedByTheirNumbersAsTexts) {
    AwCEI_FacilityTree* tree = AwCEI_FacilityTree::Create(db);
    tree->Save(true);
    for (const char* no : {"9", "10", "B", "a"}) {
        AwCEI_Distributor* d = AwCEI_Distributor::Create(db);
        d->SetF_NO(no);
        // The cabinet refers to the tree by id, so the tree is created and saved before the loop.
        d->SetK_FACILITY_TREE_ID(tree->GetK_ID());
        d->Save(true);
    }
    exporter.ReadSettings();
    VARN_M::CStr_BUILDING building(nullptr);
    // The building serves only as the parent and is not added to the list, which therefore holds
    // just the four cabinets.
    ASSERT_TRUE(exporter.CollectTreeParts(&building, tree, elements));
    std::vector<std::string> order;
    for (VARN_M::CStr_DBBase* e : elements.ObjectList) order.push_back(e->id.str());
    // Compared as text, "10" comes before "9" because '1' is less than '9', and "B" before "a"
    // because capitals have lower codes than small letters.
    EXPECT_EQ(order, (std::vector<std::string>{"10", "9", "B", "a"}));
}

}  // namespace
