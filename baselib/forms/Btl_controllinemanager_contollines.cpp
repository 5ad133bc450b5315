/*
 * Creates the controls of each kind of line on a panel, lays them out, and carries values between
 * variants and what the controls show. The main controls start out hidden, and SetVisible later
 * switches a line's parts together. An edit line turns a value into text and tries it on the
 * edit's validator before setting it. A combo box line holds its items back until a width is asked
 * for or its visibility is set, since its measured width depends on the filled list. Edit, check
 * box, combo box and label lines compute cell widths from control positions, so layout has to run
 * first.
 */
#include "baselib/forms/Btl_controllinemanager_contollines.h"

#include <algorithm>
#include <cmath>

#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/values/BTL_VARI_Utilities.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {

namespace {

// Widths for an edit given neither a width nor a maximum length; a type without an entry keeps the
// width the control already has.
int DefaultEditWidth(EEditValueType type, int current) {
    switch (type) {
        case kEVT_String: return 400;
        case kEVT_Bool: return 25;
        case kEVT_Int:
        case kEVT_Float:
        case kEVT_Currency: return 60;
        case kEVT_Time:
        case kEVT_Date:
        case kEVT_DateTime: return 80;
        default: return current;
    }
}

// The date-time numbers of the years 1 to 9999.
constexpr double kFirstDay = -693593, kDayAfterLast = 2958466;

// A number that names no day is written as the number it is.
UnicodeString DateTimeText(double t) {
    // NaN fails both range comparisons, so it needs the separate finite test. The upper bound is
    // exclusive: 2958465.75, 18:00 on the last day, still counts as a date-time.
    if (!std::isfinite(t) || t < kFirstDay || t >= kDayAfterLast) return FloatToStr(t);
    if (t < 1) return TimeToStr(TDateTime(t));
    // A whole number carries no time of day, so 2.0 is written as a date only, while 2.25 gets
    // date and time and 0.25 a time only.
    if (t == std::floor(t)) return DateToStr(TDateTime(t));
    return DateTimeToStr(TDateTime(t));
}

// Decides by the stored kind, not the content: a string of digits is no number here, and neither
// is null or empty. SetValue rewrites only values that pass this test.
bool IsNumberKind(const Variant& value) {
    switch (value.Type()) {
        case System::varSmallint:
        case System::varInteger:
        case System::varSingle:
        case System::varDouble:
        case System::varCurrency:
        case System::varDate:
        case System::varBoolean:
        case System::varShortInt:
        case System::varByte:
        case System::varWord:
        case System::varLongWord:
        case System::varInt64:
        case System::varUInt64: return true;
        default: return false;
    }
}

// A number in the form of the edit's value type: the time of day of a time, the date of a date,
// a whole number as such. False where the type has no form for it (a fraction in a whole-number
// edit, a day outside the calendar, any number in a text edit).
bool TypedText(EEditValueType type, double n, UnicodeString& text) {
    if (!std::isfinite(n)) return false;
    switch (type) {
        // Only the fraction counts, without its sign, as in the platform's date-time numbers: 2.75
        // gives 18:00 and -1.25 gives 06:00.
        case kEVT_Time: text = TimeToStr(TDateTime(std::fabs(n - std::trunc(n)))); return true;
        case kEVT_Date:
        case kEVT_DateTime:
            if (n < kFirstDay || n >= kDayAfterLast) return false;
            text = DateToStr(TDateTime(n));
            return true;
        case kEVT_Int:
        case kEVT_Bool:
            // 2.5 differs from its truncated 2 and is refused. The limit lies just under the
            // largest int64_t, because converting a double beyond that range is undefined.
            if (n != std::trunc(n) || std::fabs(n) > 9.2e18) return false;
            text = IntToStr(static_cast<int64_t>(n));
            return true;
        case kEVT_Float:
        case kEVT_Currency: text = FloatToStr(n); return true;
        default: return false;
    }
}

// Accepts null so that callers can pass optional controls without testing them.
void SetTextHint(TControl* control, const UnicodeString& hint) {
    if (!control) return;
    control->SetHint(hint);
    control->SetShowHint(true);
}

// The caption label at the line's start, the trailing label in its column unless it follows
// the control.
void PlaceLabels(TControl* caption, TControl* trailing, const CLineLayout& layout) {
    if (caption) {
        caption->SetTop(layout.NextTop + 2);
        caption->SetLeft(layout.LineLeft);
    }
    // A TrailingLeft of -1 means the label follows its control. Only the top is set then; the
    // line's own DoSetLayout sets the left once the control's position is known.
    if (trailing) {
        trailing->SetTop(layout.NextTop + 2);
        if (layout.TrailingLeft != -1) trailing->SetLeft(layout.TrailingLeft);
    }
}

void ApplyFont(TControl* control, TFontStyles style, TColor color) {
    control->GetFont()->SetStyle(style);
    // kDefaultLineColor is a marker rather than a color to apply: the font keeps the color it has.
    if (color != kDefaultLineColor) control->GetFont()->SetColor(color);
}

}  // namespace

// Edit line.

CEditLine::CEditLine(TWinControl* panel, const UnicodeString& caption, EEditValueType valueType, int maxLength,
                     const UnicodeString& unitText, int width)
    : CEditLine(panel, -1, 0, valueType, maxLength, unitText, width) {
    // The delegated constructor received -1 and made no caption edit, so a line has a caption edit
    // or a caption label but not both.
    CaptionLabel = CreateLabel1(panel, caption);
}

// A caption max length of -1 stands for "no caption edit".
CEditLine::CEditLine(TWinControl* panel, int captionMaxLength, int captionWidth, EEditValueType valueType,
                     int maxLength, const UnicodeString& unitText, int width)
    : AContolLine(Edit, width), ValueType(valueType) {
    auto* e = new TCTL_Edit(panel);
    Edit = e;
    if (captionMaxLength != -1) {
        CaptionEdit = new TCTL_Edit(panel);
        InitCtlEdit(panel, CaptionEdit, captionMaxLength, captionWidth);
    }
    // Hidden before it gets its parent, so that the edit does not appear at its default place
    // ahead of layout.
    e->SetVisible(false);
    e->SetParent(panel);
    e->setValueType(valueType);
    // A fixed width comes first, then the maximum length, then the default by type: with neither
    // given, a date edit becomes 80 wide.
    if (ControlWidth != 0) e->SetWidth(ControlWidth);
    else if (maxLength != 0) SetEditMaxLength(e, maxLength, 0);
    else e->SetWidth(DefaultEditWidth(valueType, e->GetWidth()));
    TrailingLabel = CreateLabel2(panel, unitText);
}

// Either caption member may be null, which delete accepts. The main edit is not deleted here.
CEditLine::~CEditLine() {
    delete CaptionEdit;
    delete CaptionLabel;
    delete TrailingLabel;
}

void CEditLine::SetComponentNames(int nameNumber, int& counter) {
    AContolLine::SetComponentNames(nameNumber, counter);
    // A platform control may take its new name as its text. Only a text equal to the name is
    // cleared, so one set earlier survives the naming.
    if (Edit->GetText() == Edit->GetName()) Edit->SetText(UnicodeString());
    if (CaptionEdit) NameNext(CaptionEdit, nameNumber, counter);
    if (CaptionLabel) NameResetting(CaptionLabel, nameNumber, counter);
    if (TrailingLabel) NameResetting(TrailingLabel, nameNumber, counter);
}

// The kinds with edits number after incrementing: extra check box, then the controls in the
// order given, then the image hint.
static void NumberAfterIncrement(AContolLine& line, std::initializer_list<TWinControl*> controls, int& counter) {
    // The counter holds the last number given out. From 4, a line with a caption edit and no extra
    // check box gives 5 to the caption edit and 6 to the edit; null controls use up no number.
    if (line.ExtraCheckBox) line.ExtraCheckBox->SetTabOrder(++counter);
    for (TWinControl* c : controls)
        if (c) c->SetTabOrder(++counter);
    if (line.ImageHint) line.ImageHint->SetTabOrder(++counter);
}

void CEditLine::SetTabOrder(int& counter) { NumberAfterIncrement(*this, {CaptionEdit, edit()}, counter); }

int CEditLine::DoSetLayout(const CLineLayout& layout) {
    PlaceLabels(CaptionEdit ? static_cast<TControl*>(CaptionEdit) : CaptionLabel, TrailingLabel, layout);
    // PlaceLabels has put the caption edit 2 lower, as it does with labels; this brings it back to
    // the line's top.
    if (CaptionEdit) CaptionEdit->SetTop(layout.NextTop);
    int h = AContolLine::DoSetLayout(layout);
    // Runs after the base layout because it reads the edit's position. With no image hint, an edit
    // at 100 that is 60 wide and a gap of 8 put the label at 168.
    if (TrailingLabel && layout.TrailingLeft == -1)
        TrailingLabel->SetLeft(GetImageHintWidth() + Edit->GetLeft() + Edit->GetWidth() + layout.ControlGap);
    return h;
}

// Part 0 is the caption, 1 the control with its image hint, 2 the trailing label. A part the line
// lacks has width 0.
int CEditLine::DoGetWidth(int part) {
    if (part == 0) return CaptionLabel ? CaptionLabel->GetWidth() : CaptionEdit ? CaptionEdit->GetWidth() : 0;
    if (part == 1) return GetImageHintWidth() + Edit->GetWidth();
    if (part == 2) return TrailingLabel ? TrailingLabel->GetWidth() : 0;
    return 0;
}

int CEditLine::DoGetCellWidth() {
    // The trailing label, if there is one, is the rightmost control, so its right edge ends the
    // cell. The result depends on Left and is meaningful only after layout.
    TControl* x = TrailingLabel ? static_cast<TControl*>(TrailingLabel) : Edit;
    return GetImageHintWidth() + x->GetLeft() + x->GetWidth() + cYGap;
}

void CEditLine::SetVisible(bool visible) {
    AContolLine::SetVisible(visible);
    if (CaptionEdit) CaptionEdit->SetVisible(visible);
    if (CaptionLabel) CaptionLabel->SetVisible(visible);
    if (TrailingLabel) TrailingLabel->SetVisible(visible);
}

void CEditLine::SetHint(const UnicodeString& hint) {
    AContolLine::SetHint(hint);
    SetTextHint(CaptionEdit ? static_cast<TControl*>(CaptionEdit) : CaptionLabel, hint);
}

void CEditLine::SetCaption(const UnicodeString& caption) {
    if (CaptionEdit) CaptionEdit->SetText(caption);
    else if (CaptionLabel) CaptionLabel->SetCaption(caption);
}

UnicodeString CEditLine::GetCaption() {
    if (CaptionEdit) return CaptionEdit->GetText();
    return CaptionLabel ? CaptionLabel->GetCaption() : UnicodeString();
}

UnicodeString CEditLine::ValueText(const Variant& value) const {
    // A time edit needs numbers read as date-time numbers: 0.25 becomes a time rather than the
    // text of a fraction. Kinds not listed here fall through to the general conversion below.
    if (ValueType == kEVT_Time) {
        switch (value.Type()) {
            case System::varSmallint:
            case System::varInteger:
            case System::varInt64: return DateTimeText(static_cast<double>(value.AsInt()));
            case System::varDouble: return DateTimeText(value.AsDouble());
            case System::varString:
            // The string is parsed and written anew, so the edit shows the same time form whatever
            // form the string had.
            case System::varUString: return DateTimeText(StrToTime(value.AsString()).Val);
            default: break;
        }
    }
    // Null and empty both give an empty text, which Accepts lets through, so setting either clears
    // the edit.
    return value.IsNull() || value.IsEmpty() ? UnicodeString() : value.AsString();
}

bool CEditLine::Accepts(const UnicodeString& text) const {
    CEditExtension* extension = edit()->getExtension();
    // Prepare comes before the validator is read, so the test uses the validator that is in place
    // afterwards. An edit without one accepts any text.
    extension->Prepare();
    return text.IsEmpty() || !extension->validator || extension->validator->Validate(text);
}

// The edit's validator would take back a text it refuses and leave the edit empty: a number it
// refuses in its plain text form (a date-time number in a time edit) is shown in the form of the
// edit's type, and one the type has no form for is refused aloud.
void CEditLine::SetValue(const Variant& value) {
    UnicodeString text = ValueText(value);
    // Only numbers get a second form; a refused string still goes to SetText as it is. In a time
    // edit 2.25 is first written as date and time, and if the validator refuses that, TypedText
    // turns it into 06:00.
    if (!Accepts(text) && IsNumberKind(value)) {
        UnicodeString typed;
        // The exception leaves before SetText, so the edit keeps its previous text. Accepts sees
        // the typed text only if TypedText produced one.
        if (!TypedText(ValueType, value.AsDouble(), typed) || !Accepts(typed))
            throw EConvertError(u"'" + text + u"' is not a valid value of the line " + Edit->GetName());
        text = typed;
    }
    edit()->SetText(text);
}

Variant CEditLine::GetValue() {
    UnicodeString text = edit()->GetText();
    // An empty edit gives null rather than 0, which keeps "nothing entered" apart from an entered
    // zero.
    if (text.IsEmpty()) return System::Null();
    switch (ValueType) {
        // Text that is no whole number reads as 0. Types without a case here, dates and times
        // among them, come back as text even if they were set from a number.
        case kEVT_Int: return Variant(StrToIntDef(text.Trim(), 0));
        case kEVT_Float:
        case kEVT_Currency: return Variant(static_cast<double>(ToDoubleDef(text.Trim(), 0)));
        default: return Variant(text);
    }
}

// Check box line.

CCheckBoxLine::CCheckBoxLine(TWinControl* panel, const UnicodeString& caption, bool allowGrayed)
    : AContolLine(CheckBox, 0) {
    auto* b = new TCheckBox(panel);
    CheckBox = b;
    b->SetCaption(caption);
    b->SetAllowGrayed(allowGrayed);
    b->SetVisible(false);
    b->SetParent(panel);
    // The extra 20 leaves room for the box beside the caption. Without a canvas to measure with,
    // the control keeps its own width.
    if (TCanvas* canvas = GetCanvas()) b->SetWidth(canvas->TextWidth(caption) + 20);
}

CCheckBoxLine::CCheckBoxLine(TWinControl* panel, bool allowGrayed, int maxLength, int width,
                             const UnicodeString& unitText)
    : AContolLine(CheckBox, 0) {
    auto* b = new TCheckBox(panel);
    CheckBox = b;
    b->SetCaption(UnicodeString());
    b->SetAllowGrayed(allowGrayed);
    b->SetVisible(false);
    b->SetWidth(12);
    b->SetParent(panel);
    Edit = new TCTL_Edit(panel);
    // The edit gets what the box and a gap of 4 leave over: a width of 200 gives 200 - 12 - 4 =
    // 184. The box's width must therefore be set first.
    InitCtlEdit(panel, Edit, maxLength, width - b->GetWidth() - 4);
    if (!unitText.IsEmpty()) {
        TrailingLabel = new TLabel(panel);
        TrailingLabel->SetVisible(false);
        TrailingLabel->SetCaption(unitText);
        TrailingLabel->SetParent(panel);
    }
}

CCheckBoxLine::~CCheckBoxLine() {
    // Both members are null on a line made with a caption of its own, and delete accepts that.
    delete Edit;
    delete TrailingLabel;
}

void CCheckBoxLine::SetComponentNames(int nameNumber, int& counter) {
    AContolLine::SetComponentNames(nameNumber, counter);
    if (CheckBox->GetText() == CheckBox->GetName()) CheckBox->SetText(UnicodeString());
    if (Edit) NameNext(Edit, nameNumber, counter);
    if (TrailingLabel) NameResetting(TrailingLabel, nameNumber, counter);
}

void CCheckBoxLine::SetTabOrder(int& counter) { NumberAfterIncrement(*this, {Edit, box()}, counter); }

int CCheckBoxLine::DoSetLayout(const CLineLayout& layout) {
    CheckBox->SetTop(layout.NextTop);
    CheckBox->SetLeft(layout.LineLeft);
    if (Edit) {
        Edit->SetTop(layout.NextTop);
        // With the line at 10 and a box 12 wide, the edit starts at 28.
        Edit->SetLeft(layout.LineLeft + CheckBox->GetWidth() + 6);
        if (TrailingLabel) {
            TrailingLabel->SetTop(layout.NextTop);
            TrailingLabel->SetLeft(Edit->GetLeft() + Edit->GetWidth() + 6);
        }
    }
    return CheckBox->GetHeight();
}

void CCheckBoxLine::SetVisible(bool visible) {
    AContolLine::SetVisible(visible);
    if (Edit) Edit->SetVisible(visible);
    if (TrailingLabel) TrailingLabel->SetVisible(visible);
}

void CCheckBoxLine::SetHint(const UnicodeString& hint) {
    AContolLine::SetHint(hint);
    SetTextHint(Edit, hint);
}

void CCheckBoxLine::SetCaption(const UnicodeString& caption) {
    // Where there is an edit, the caption lives in it and the box has none, so GetCaption reads
    // from the same place.
    if (Edit) Edit->SetText(caption);
    else CheckBox->SetCaption(caption);
}

UnicodeString CCheckBoxLine::GetCaption() { return Edit ? Edit->GetText() : CheckBox->GetCaption(); }

int CCheckBoxLine::DoGetCellWidth() { return GetImageHintWidth() + CheckBox->GetLeft() + CheckBox->GetWidth() + cYGap; }

void CCheckBoxLine::SetValue(const Variant& value) {
    int n = ToIntDef(value, 0);
    // With three states 0 is unchecked, 1 checked and any other number grayed; with two states any
    // number but 0 is checked. A value that cannot be converted counts as 0.
    if (box()->GetAllowGrayed()) box()->SetState(n == 0 ? cbUnchecked : n == 1 ? cbChecked : cbGrayed);
    else box()->SetChecked(n != 0);
}

// The states number 0, 1 and 2 in the order unchecked, checked, grayed, so SetValue restores what
// is returned here.
Variant CCheckBoxLine::GetValue() { return Variant(static_cast<int>(box()->GetState())); }

// Radio line.

CRadioLine::CRadioLine(TWinControl* panel, const UnicodeString& caption) : AContolLine(RadioButton, 0) {
    auto* r = new TRadioButton(panel);
    RadioButton = r;
    r->SetCaption(caption);
    r->SetVisible(false);
    r->SetParent(panel);
    // Set after the parent, because checking a radio button unchecks the others on the same
    // parent. The radio line created last on a panel thus starts out as the chosen one.
    r->SetChecked(true);
    if (TCanvas* canvas = GetCanvas()) r->SetWidth(canvas->TextWidth(caption) + 20);
}

void CRadioLine::SetValue(const Variant& value) { static_cast<TRadioButton*>(RadioButton)->SetChecked(value.AsBool()); }

Variant CRadioLine::GetValue() { return Variant(static_cast<TRadioButton*>(RadioButton)->GetChecked()); }

// Combo box line.

CComboBoxLine::CComboBoxLine(TWinControl* panel, TComboBoxStyle style, const UnicodeString& caption,
                             const UnicodeString& items, int itemIndex, const UnicodeString& unitText, int width,
                             TCTL_Edit* captionEdit)
    : AContolLine(ComboBox, width), CaptionEdit(captionEdit), Items(items), ItemIndex(itemIndex) {
    CaptionLabel = CreateLabel1(panel, caption);
    auto* c = new TComboBox(panel);
    ComboBox = c;
    c->SetStyle(style);
    c->SetVisible(false);
    // 180 is provisional: without a fixed width, FillItems replaces it with one measured from the
    // items if a canvas is available.
    c->SetWidth(ControlWidth != 0 ? ControlWidth : 180);
    c->SetParent(panel);
    TrailingLabel = CreateLabel2(panel, unitText);
}

void CComboBoxLine::FillItems() {
    // Several methods call this, and a list that already has items is left alone, so the user's
    // selection is not reset.
    if (combo()->GetItems()->GetCount() > 0) return;
    combo()->GetItems()->CommaText(LinesToCommaText(Items));
    SelectItem(ItemIndex);
    if (ControlWidth != 0) {
        combo()->SetWidth(ControlWidth);
    } else if (TCanvas* canvas = GetCanvas()) {
        int widest = 0;
        for (int i = 0; i < combo()->GetItems()->GetCount(); ++i)
            widest = std::max(widest, canvas->TextWidth(combo()->GetItems()->Get(i)));
        // The widest item plus 30 for the rest of the control: a longest text of 90 makes the
        // combo box 120 wide.
        combo()->SetWidth(widest + 30);
    }
    if (TrailingLabel && TrailingGap != -1) TrailingLabel->SetLeft(ComboBox->GetLeft() + ComboBox->GetWidth() + TrailingGap);
}

CComboBoxLine::~CComboBoxLine() {
    // The caption edit was handed in by the constructor's caller; the line takes ownership of it.
    delete CaptionEdit;
    delete CaptionLabel;
    delete TrailingLabel;
}

void CComboBoxLine::SetTabOrder(int& counter) { NumberAfterIncrement(*this, {CaptionEdit, combo()}, counter); }

void CComboBoxLine::SetComponentNames(int nameNumber, int& counter) {
    AContolLine::SetComponentNames(nameNumber, counter);
    if (CaptionEdit) NameNext(CaptionEdit, nameNumber, counter);
    if (CaptionLabel) NameResetting(CaptionLabel, nameNumber, counter);
    if (TrailingLabel) NameResetting(TrailingLabel, nameNumber, counter);
}

int CComboBoxLine::DoSetLayout(const CLineLayout& layout) {
    PlaceLabels(CaptionEdit ? static_cast<TControl*>(CaptionEdit) : CaptionLabel, TrailingLabel, layout);
    if (CaptionEdit) CaptionEdit->SetTop(layout.NextTop);
    int h = AContolLine::DoSetLayout(layout);
    if (TrailingLabel && layout.TrailingLeft == -1) {
        // Kept for FillItems, which may change the combo box's width after layout and then has to
        // move the label along.
        TrailingGap = layout.ControlGap;
        TrailingLabel->SetLeft(GetImageHintWidth() + ComboBox->GetLeft() + ComboBox->GetWidth() + TrailingGap);
    } else {
        // Tells FillItems that the label stands in a column of its own, or is absent, and must not
        // be moved.
        TrailingGap = -1;
    }
    return h;
}

int CComboBoxLine::DoGetWidth(int part) {
    if (part == 0) return CaptionEdit ? CaptionEdit->GetWidth() : CaptionLabel ? CaptionLabel->GetWidth() : 0;
    if (part == 1) {
        // The list must be filled before the width is read, or the provisional width would be
        // returned.
        FillItems();
        return GetImageHintWidth() + ComboBox->GetWidth();
    }
    if (part == 2) return TrailingLabel ? TrailingLabel->GetWidth() : 0;
    return 0;
}

int CComboBoxLine::DoGetCellWidth() {
    FillItems();
    TControl* x = TrailingLabel ? static_cast<TControl*>(TrailingLabel) : ComboBox;
    return GetImageHintWidth() + x->GetLeft() + x->GetWidth() + cYGap;
}

void CComboBoxLine::SetVisible(bool visible) {
    AContolLine::SetVisible(visible);
    // Hiding fills the list as well as showing; after the first successful fill the call does
    // nothing.
    FillItems();
    ComboBox->SetVisible(visible);
    if (CaptionEdit) CaptionEdit->SetVisible(visible);
    if (CaptionLabel) CaptionLabel->SetVisible(visible);
    if (TrailingLabel) TrailingLabel->SetVisible(visible);
}

void CComboBoxLine::SetHint(const UnicodeString& hint) {
    AContolLine::SetHint(hint);
    SetTextHint(CaptionEdit, hint);
    SetTextHint(CaptionLabel, hint);
    SetTextHint(TrailingLabel, hint);
}

void CComboBoxLine::SetCaption(const UnicodeString& caption) {
    if (CaptionEdit) CaptionEdit->SetText(caption);
    else if (CaptionLabel) CaptionLabel->SetCaption(caption);
}

UnicodeString CComboBoxLine::GetCaption() {
    if (CaptionEdit) return CaptionEdit->GetText();
    return CaptionLabel ? CaptionLabel->GetCaption() : UnicodeString();
}

void CComboBoxLine::SetValue(const Variant& value) {
    // Remembered because the list may not be filled yet. Setting 2 then selects nothing for the
    // moment, and FillItems selects item 2 once three or more items are there.
    ItemIndex = value.AsInt();
    SelectItem(ItemIndex);
}

// An index beyond the items selects nothing, as the platform's combo box shows it.
void CComboBoxLine::SelectItem(int index) {
    combo()->SetItemIndex(index >= 0 && index < combo()->GetItems()->GetCount() ? index : -1);
}

// Reads the live selection, not ItemIndex, which does not follow the user's choice. The result is
// -1 while nothing is selected.
Variant CComboBoxLine::GetValue() { return Variant(combo()->GetItemIndex()); }

void CComboBoxLine::SetText(const UnicodeString& text) {
    // A drop-down list can show only texts it contains, so a missing one is added before it is
    // set.
    if (combo()->GetItems()->IndexOf(text) == -1) combo()->GetItems()->Add(text);
    combo()->SetText(text);
}

UnicodeString CComboBoxLine::GetText() { return combo()->GetText(); }

// Label line.

CLabelLine::CLabelLine(TWinControl* panel, const UnicodeString& text, TFontStyles style, TColor color,
                       const Variant& value)
    : AContolLine(Label, 0), Value(value) {
    auto* l = new TLabel(panel);
    Label = l;
    l->SetVisible(false);
    // The caption and Value are independent: SetValue stores a value without changing the text
    // shown.
    l->SetCaption(text);
    ApplyFont(l, style, color);
    l->SetParent(panel);
}

void CLabelLine::SetComponentNames(int nameNumber, int& counter) {
    AContolLine::SetComponentNames(nameNumber, counter);
    if (Label->GetText() == Label->GetName()) Label->SetText(UnicodeString());
}

int CLabelLine::DoSetLayout(const CLineLayout& layout) {
    Label->SetTop(layout.NextTop + 2);
    // With alClient the platform's alignment decides the position, so Left is not touched.
    if (Label->GetAlign() != alClient) Label->SetLeft(layout.LineLeft);
    return std::max(Label->GetHeight(), GetImageHintHeight());
}

int CLabelLine::DoGetCellWidth() {
    // A label without text has no useful right edge, so the extra check box, if there is one, ends
    // the cell instead.
    TControl* x = Label->GetText().IsEmpty() && ExtraCheckBox ? static_cast<TControl*>(ExtraCheckBox) : Label;
    return GetImageHintWidth() + x->GetLeft() + x->GetWidth() + cYGap;
}

// Column heading.

CEmptyLine::CEmptyLine(TPanel* panel, const UnicodeString& text, TFontStyles style, TColor color, const Variant& value)
    : AContolLine(Panel, 0), Value(value) {
    // The panel is passed in, not created, and the destructor only drops the pointer.
    Panel = panel;
    panel->SetVisible(false);
    panel->SetCaption(text);
    ApplyFont(panel, style, color);
}

void CEmptyLine::SetComponentNames(int nameNumber, int& counter) {
    AContolLine::SetComponentNames(nameNumber, counter);
    if (Panel->GetText() == Panel->GetName()) Panel->SetText(UnicodeString());
}

int CEmptyLine::DoGetCellWidth() {
    if (Panel->GetText().IsEmpty() && ExtraCheckBox)
        return GetImageHintWidth() + ExtraCheckBox->GetLeft() + ExtraCheckBox->GetWidth() + cYGap;
    if (TCanvas* canvas = GetCanvas()) {
        // The canvas must carry the panel's font before measuring, or a bold heading would be
        // measured in whatever font was set last.
        canvas->Font()->Assign(Panel->GetFont());
        // One gap on each side of the text; unlike the other lines, the width does not depend on
        // the panel's position.
        return canvas->TextWidth(Panel->GetText()) + GetImageHintWidth() + 2 * cYGap;
    }
    return GetImageHintWidth() + Panel->GetWidth();
}

}  // namespace BTL
