#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <limits>

#include "baselib/forms/BTL_ControlLineManager.h"
#include "baselib/forms/Btl_controllinemanager_contollines.h"
#include "platform/vcl/Exceptions.h"

namespace {

using BTL::CControlLineManager;

// A form with a panel to build in, and a font model whose digits are 7 pixels wide at the
// default font.
struct Host {
    FontModel saved = SetFontModel({60, 1, 20});
    TForm form{nullptr};
    TPanel* panel;
    Host() {
        panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 600, 400);
    }
    ~Host() { SetFontModel(saved); }
};

TEST(ControlLines, LineModeNamesTabOrdersAndColumns) {
    Host h;
    CControlLineManager m(h.panel);
    TControl* label = m.AddLabel(u"Kopf");
    TControl* radio = m.AddRadio(u"A");
    TControl* edit = m.AddEdit(u"Spannung", kEVT_Float, 0, u"230", 500, 0, u"V", 0);
    TControl* check = m.AddCheckBox(u"Prüfen");
    int bottom = m.CalcLayout(7, 10);
    struct Row {
        TControl* control;
        const char16_t* name;
        int left, top, tabOrder;
    };
    // The caption label "Spannung:" is 9 characters of 7 pixels: the control column lies at
    // 4 + 63 + 4 = 71, the trailing column right of the widest control (the 60-pixel edit).
    const Row rows[] = {
        {label, u"comp_7_1", 4, 12, -1},
        {radio, u"comp_7_2", 71, 10 + 14 + 4, 0},
        {edit, u"comp_7_3", 71, 0, 2},
        {check, u"comp_7_6", 4, 0, 3},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.control->GetName(), r.name);
        EXPECT_EQ(r.control->GetLeft(), r.left) << UnicodeString(r.name);
        if (r.top) {
            EXPECT_EQ(r.control->GetTop(), r.top) << UnicodeString(r.name);
        }
        if (auto* w = dynamic_cast<TWinControl*>(r.control); w && r.tabOrder >= 0) {
            EXPECT_EQ(w->GetTabOrder(), r.tabOrder) << UnicodeString(r.name);
        }
        EXPECT_TRUE(r.control->GetVisible());
    }
    auto* editLine = static_cast<BTL::CEditLine*>(m.Lines.Line(2));
    EXPECT_EQ(editLine->CaptionLabel->GetName(), u"comp_7_4");
    EXPECT_EQ(editLine->CaptionLabel->GetCaption(), u"Spannung:");
    EXPECT_EQ(editLine->TrailingLabel->GetName(), u"comp_7_5");
    EXPECT_EQ(editLine->TrailingLabel->GetLeft(), 71 + 60 + 4);
    EXPECT_EQ(edit->GetWidth(), 60);
    EXPECT_EQ(edit->GetTop(), radio->GetTop() + radio->GetHeight() + 4);
    EXPECT_EQ(check->GetTop(), edit->GetTop() + edit->GetHeight() + 4);
    EXPECT_EQ(bottom, check->GetTop() + check->GetHeight() + 4 + 4);
    // A second layout renames nothing.
    m.CalcLayout(8, 10);
    EXPECT_EQ(label->GetName(), u"comp_7_1");
    // A layout with a minimum control column moves both columns.
    BTL::CLineLayout wide;
    wide.MinControlLeft = 120;
    m.SetLayout(wide, 7, 0);
    EXPECT_EQ(edit->GetLeft(), 120);
    EXPECT_EQ(editLine->TrailingLabel->GetLeft(), 120 + 60 + 4);
}

TEST(ControlLines, ValuesTravelAsOneListWithOneEntryForTheRadios) {
    Host h;
    CControlLineManager m(h.panel);
    m.AddEdit(u"Anzahl", kEVT_Int, 0, u"42", 0, 0, u"", 0);
    m.AddRadio(u"A");
    m.AddRadio(u"B");
    m.AddCheckBox(u"Grau", true);
    m.AddLabel(u"Text", Variant(u"gespeichert"));
    m.CalcLayout(1, 0);
    BTL::CVariants values;
    m.Lines.GetValues(values);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].AsInt(), 42);
    EXPECT_EQ(values[1].AsInt(), 1);  // the last radio added is on
    EXPECT_EQ(values[2].AsInt(), 0);
    EXPECT_EQ(values[3].AsString(), u"gespeichert");
    BTL::CVariants in;
    for (const Variant& v : {Variant(u"7x"), Variant(0), Variant(-1), Variant(5)}) in.push_back(v);
    m.Lines.SetValues(in);
    // The line's edit validates by its value type: a digit and a letter are no whole number.
    EXPECT_TRUE(m.GetValue(0).IsNull());
    EXPECT_EQ(m.Lines.GetRadioValue(), 0);
    EXPECT_EQ(m.GetValue(3).AsInt(), 2);   // -1 on a grey box is grey
    EXPECT_EQ(m.GetText(4), u"5");
    m.SetText(0, u"");
    EXPECT_TRUE(m.GetValue(0).IsNull());
    // Indexes outside the lines raise instead of reading past them.
    EXPECT_THROW(m.GetValue(5), ERangeError);
    EXPECT_THROW(m.SetValue(-1, Variant(1)), ERangeError);
    BTL::CVariants tooFew;
    tooFew.push_back(Variant(1));
    EXPECT_THROW(m.Lines.SetValues(tooFew), ERangeError);
    CControlLineManager empty(h.panel);
    EXPECT_THROW(empty.SetHint(u"x"), ERangeError);
    EXPECT_THROW(empty.MakeExtraCheckBox(false), ERangeError);
    EXPECT_EQ(empty.CalcLayout(2, 10), 14);
    EXPECT_EQ(empty.Add(u"x", static_cast<BTL::EContolLineType>(6), kEVT_None, 0, u"", 0), nullptr);
}

TEST(ControlLines, EditWidthsAndTheExtraCheckBox) {
    Host h;
    CControlLineManager m(h.panel);
    struct Case {
        EEditValueType type;
        int maxLength, width;
        int expectedWidth, expectedMax;
    };
    const Case cases[] = {
        {kEVT_Currency, 0, 0, 60, 0}, {kEVT_Currency, 10, 120, 120, 0}, {kEVT_String, 3, 0, 29, 3},
        {kEVT_String, 1, 0, 25, 1},   {kEVT_String, 500, 0, 708, 500},  {kEVT_Date, 0, 0, 80, 0},
        {kEVT_Bool, 0, 0, 25, 0},
    };
    for (const auto& c : cases) {
        auto* edit = static_cast<TCustomEdit*>(m.AddEdit(u"", c.type, c.maxLength, u"", 0, 0, u"", c.width));
        EXPECT_EQ(edit->GetWidth(), c.expectedWidth) << c.type << " " << c.maxLength;
        EXPECT_EQ(edit->GetMaxLength(), c.expectedMax);
        auto* libraryEdit = dynamic_cast<TCTL_Edit*>(edit);
        ASSERT_NE(libraryEdit, nullptr);
        EXPECT_EQ(libraryEdit->getValueType(), c.type);
    }
    m.AddCheckBox(u"Mit Vorgabe");
    m.MakeExtraCheckBox(true);
    auto* line = m.Lines.Line(m.Lines.Count() - 1);
    EXPECT_EQ(line->GetWidth(0), 12 + 12 + 2);
    struct Value {
        Variant in;
        int state;
    };
    for (const auto& v : {Value{Variant(2), 2}, Value{Variant(7), 2}, Value{Variant(-1), 1}, Value{Variant(0), 0}}) {
        m.SetExtraCheckBoxValue(m.Lines.Count() - 1, v.in);
        EXPECT_EQ(m.GetExtraCheckBoxValue(m.Lines.Count() - 1).AsInt(), v.state);
    }
    EXPECT_TRUE(m.GetExtraCheckBoxValue(0).IsNull());
    m.CalcLayout(3, 0);
    EXPECT_EQ(line->ExtraCheckBox->GetLeft(), 4);
    EXPECT_EQ(line->getControl()->GetLeft(), 4 + 12 + 2);
}

TEST(ControlLines, CaptionEditsAndTheCheckBoxWithAnEdit) {
    Host h;
    CControlLineManager m(h.panel);
    TControl* radio = m.AddRadio(u"A");
    TControl* edit = m.AddEdit2(10, 0, kEVT_Int, 0, u"5", 0, 0, u"mm", 0);
    TControl* box = m.AddCheckBox2(true, 0, 116, u"s");
    m.AddComboBox2(csDropDownList, 0, 50, u"a,b,c", 5, u"", 0);
    m.CalcLayout(2, 0);
    auto* editLine = static_cast<BTL::CEditLine*>(m.Lines.Line(1));
    auto* boxLine = static_cast<BTL::CCheckBoxLine*>(m.Lines.Line(2));
    auto* comboLine = static_cast<BTL::CComboBoxLine*>(m.Lines.Line(3));
    ASSERT_NE(editLine->CaptionEdit, nullptr);
    EXPECT_EQ(editLine->CaptionLabel, nullptr);
    EXPECT_EQ(editLine->CaptionEdit->GetWidth(), 10 * 7 + 8);
    // Radio 0 (the base numbers before incrementing), then caption edit and edit after it.
    struct Order {
        TWinControl* control;
        int tabOrder;
        const char16_t* name;
    };
    const Order orders[] = {
        {static_cast<TWinControl*>(radio), 0, u"comp_2_1"},
        {editLine->CaptionEdit, 2, u"comp_2_3"},
        {static_cast<TWinControl*>(edit), 3, u"comp_2_2"},
        {boxLine->Edit, 4, u"comp_2_6"},
        {static_cast<TWinControl*>(box), 5, u"comp_2_5"},
        {comboLine->CaptionEdit, 6, u"comp_2_9"},
    };
    for (const auto& o : orders) {
        EXPECT_EQ(o.control->GetTabOrder(), o.tabOrder) << UnicodeString(o.name);
        EXPECT_EQ(o.control->GetName(), o.name);
    }
    EXPECT_EQ(editLine->CaptionEdit->GetLeft(), 4);
    EXPECT_EQ(boxLine->Edit->GetWidth(), 116 - 12 - 4);
    EXPECT_EQ(boxLine->Edit->GetLeft(), 4 + 12 + 6);
    EXPECT_EQ(boxLine->TrailingLabel->GetLeft(), 4 + 12 + 6 + 100 + 6);
    m.SetCaption(1, u"Breite");
    EXPECT_EQ(editLine->CaptionEdit->GetText(), u"Breite");
    EXPECT_EQ(m.GetCaption(2), u"");
    // Item index 5 of three items: no selection; a new text is added to the items.
    EXPECT_EQ(m.GetValue(3).AsInt(), -1);
    EXPECT_EQ(comboLine->combo()->GetItems()->GetCount(), 3);
    m.SetText(3, u"d");
    EXPECT_EQ(comboLine->combo()->GetItems()->GetCount(), 4);
    EXPECT_EQ(m.GetText(3), u"d");
    // Clearing deletes every control the lines made.
    int before = h.panel->ControlCount();
    m.Clear();
    EXPECT_EQ(h.panel->ControlCount(), 0);
    EXPECT_GT(before, 0);
}

TEST(ControlLines, GridModePutsEveryLineInItsOwnCell) {
    Host h;
    CControlLineManager tiny(h.panel, 0, -3);
    EXPECT_EQ(tiny.GridPanel->Columns().size(), 1u);
    EXPECT_EQ(tiny.GridPanel->GetHeight(), 35);
    CControlLineManager m(h.panel, 2, 2);
    m.AddColumnLabel(u"Phase", {fsBold}, BTL::kDefaultLineColor);
    m.AddColumnLabel(u"Wert", {fsBold}, clRed);
    TControl* a = m.AddRadio(u"L1");
    TControl* b = m.AddRadio(u"L2");
    int bottom = m.CalcLayout(4, 20);
    EXPECT_EQ(m.GridPanel->GetTop(), 20);
    EXPECT_EQ(bottom, 20 + m.GridPanel->GetHeight() + 4);
    // Each radio has a cell panel of its own: both stay on.
    EXPECT_TRUE(static_cast<TRadioButton*>(a)->GetChecked());
    EXPECT_TRUE(static_cast<TRadioButton*>(b)->GetChecked());
    EXPECT_NE(a->GetParent(), b->GetParent());
    EXPECT_EQ(a->GetTop(), 4);
    // Column widths: the heading "Phase" (5 characters of 8 bold pixels) + 8, against the
    // radio's cell (its left, its width, the gap).
    double col0 = m.GridPanel->Columns()[0].Value;
    EXPECT_EQ(m.GridPanel->Columns()[0].SizeStyle, ssAbsolute);
    EXPECT_EQ(col0, std::max(5 * 8 + 8, a->GetLeft() + a->GetWidth() + 4));
    EXPECT_EQ(m.GridPanel->GetWidth(),
              static_cast<int>(m.GridPanel->Columns()[0].Value + m.GridPanel->Columns()[1].Value) + 4);
    EXPECT_EQ(m.GridPanel->Rows()[1].Value, 31);
    EXPECT_EQ(m.Lines.Line(0)->getControl()->GetName(), u"comp_4_1");
    m.Clear();
    EXPECT_EQ(m.GridPanel->ControlCount(), 0);
    EXPECT_EQ(m.Lines.Count(), 0);
}

// Every kind of value set into every kind of line, read back: the edits show it in a text their
// own validator keeps (a number in a time line as its time of day, in a date line as its date),
// a number a whole-number line cannot show raises instead of leaving the line empty, and the
// other lines convert as their controls do. "!" marks a raise, "-" an empty value.
TEST(ControlLines, EveryKindOfValueIsKeptByEveryKindOfLine) {
    const Variant kinds[] = {System::Null(), Variant(7),    Variant(int64_t(7)), Variant(0.5),
                             Variant(2.75),  Variant(true), Variant(u"07:30"),   Variant(TDateTime(45000.5))};
    constexpr size_t kKinds = std::size(kinds);
    struct Row {
        const char* line;
        std::function<void(CControlLineManager&)> add;
        const char16_t* read[kKinds];
    };
    auto edit = [](EEditValueType type) {
        return [type](CControlLineManager& m) { m.AddEdit(u"E", type, 0, u"", 0, 0, u"", 0); };
    };
    auto check = [](bool grey) { return [grey](CControlLineManager& m) { m.AddCheckBox(u"C", grey); }; };
    const Row rows[] = {
        {"text edit", edit(kEVT_String),
         {u"-", u"7", u"7", u"0,5", u"2,75", u"True", u"07:30", u"15.03.2023 12:00:00"}},
        {"untyped edit", edit(kEVT_None),
         {u"-", u"7", u"7", u"0,5", u"2,75", u"True", u"07:30", u"15.03.2023 12:00:00"}},
        {"yes/no edit", edit(kEVT_Bool), {u"-", u"7", u"7", u"!", u"!", u"-1", u"-", u"!"}},
        {"whole-number edit", edit(kEVT_Int), {u"-", u"7", u"7", u"!", u"!", u"-1", u"-", u"!"}},
        {"decimal edit", edit(kEVT_Float), {u"-", u"7", u"7", u"0,5", u"2,75", u"-1", u"-", u"45000,5"}},
        {"money edit", edit(kEVT_Currency), {u"-", u"7", u"7", u"0,5", u"2,75", u"-1", u"-", u"45000,5"}},
        {"time edit", edit(kEVT_Time),
         {u"-", u"00:00:00", u"00:00:00", u"12:00:00", u"18:00:00", u"00:00:00", u"07:30:00", u"12:00:00"}},
        {"date edit", edit(kEVT_Date),
         {u"-", u"7", u"7", u"30.12.1899", u"01.01.1900", u"29.12.1899", u"-", u"15.03.2023"}},
        {"date and time edit", edit(kEVT_DateTime),
         {u"-", u"7", u"7", u"30.12.1899", u"01.01.1900", u"29.12.1899", u"-", u"15.03.2023"}},
        {"check box", check(false), {u"0", u"1", u"1", u"0", u"1", u"1", u"1", u"0"}},
        {"grey check box", check(true), {u"0", u"2", u"2", u"0", u"2", u"2", u"2", u"0"}},
        {"radio", [](CControlLineManager& m) { m.AddRadio(u"R"); },
         {u"!", u"True", u"True", u"True", u"True", u"True", u"!", u"True"}},
        {"combo box", [](CControlLineManager& m) { m.AddComboBox(csDropDownList, u"K", u"a,b,c", 0, u"", 0); },
         {u"!", u"-1", u"-1", u"0", u"-1", u"-1", u"!", u"-1"}},
        {"label", [](CControlLineManager& m) { m.AddLabel(u"L", Variant(u"x")); },
         {u"-", u"7", u"7", u"0,5", u"2,75", u"True", u"07:30", u"15.03.2023 12:00:00"}},
    };
    for (const Row& r : rows) {
        Host h;
        CControlLineManager m(h.panel);
        r.add(m);
        m.CalcLayout(1, 0);
        bool edit = dynamic_cast<TCustomEdit*>(m.Lines.Line(0)->getControl()) != nullptr;
        for (size_t k = 0; k < kKinds; ++k) {
            SCOPED_TRACE(std::string(r.line) + " given " + (kinds[k].IsNull() ? "null" : kinds[k].AsString().ToUtf8()));
            UnicodeString read;
            try {
                m.SetValue(0, kinds[k]);
                Variant v = m.GetValue(0);
                read = v.IsNull() ? UnicodeString(u"-") : v.AsString();
                // An edit shows what it answers.
                if (edit && !v.IsNull()) {
                    EXPECT_EQ(m.GetText(0), read);
                }
            } catch (const EConvertError&) {
                read = u"!";
            } catch (const EVariantError&) {
                read = u"!";
            }
            EXPECT_EQ(read, UnicodeString(r.read[k]));
        }
    }
    // A number that names no day, or no number at all, has no form in a date or time line.
    Host h;
    CControlLineManager m(h.panel);
    m.AddEdit(u"D", kEVT_Date, 0, u"", 0, 0, u"", 0);
    m.AddEdit(u"T", kEVT_Time, 0, u"", 0, 0, u"", 0);
    m.CalcLayout(1, 0);
    EXPECT_THROW(m.SetValue(0, Variant(1e300)), EConvertError);
    EXPECT_THROW(m.SetValue(0, Variant(-1e7 - 0.5)), EConvertError);
    EXPECT_THROW(m.SetValue(1, Variant(std::numeric_limits<double>::infinity())), EConvertError);
}

}  // namespace
