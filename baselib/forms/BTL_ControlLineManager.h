// Input lines built at run time inside a panel: a caption with one control (edit, check box,
// radio button, combo box) or a plain label, with an optional extra check box in front and a
// trailing unit label. The manager names the components ("comp_<n>_<k>"), sets the tab order,
// lays the lines out in aligned columns (one below the other, or each in a cell of a grid
// panel) and reads and writes their values as one list.
#pragma once

#include <vector>

#include "baselib/forms/BTL_EditExtension.h"
#include "baselib/values/BTL_VariantMaps.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GridPanel.h"
#include "platform/vcl/StdCtrls.h"

namespace BTL {

struct CLineLayout {
    int NextTop = 4;
    int LineGap = 4;
    int LineLeft = 4;
    int ControlLeft = 0;
    int TrailingLeft = 0;
    int MinControlLeft = 0;
    int CaptionGap = 4;
    int ControlGap = 4;
};

struct CGridLayout {
    int ColumnCount = 0;
    int RowCount = 0;
    int CellTop = 4;
    CLineLayout LineLayout;
};

enum EContolLineType {
    kCLT_Label,
    kCLT_Edit,
    kCLT_CheckBox,
    kCLT_Radio,
    kCLT_ComboBox,
    kCLT_ComboBoxList
};

// The colour that keeps a label's default font colour.
constexpr TColor kDefaultLineColor = static_cast<TColor>(0x80000000u);

class CControlLineManager {
public:
    class AContolLine;

    // Owns its lines.
    class CContolLines {
    public:
        CContolLines() = default;
        ~CContolLines() { Clear(); }
        CContolLines(const CContolLines&) = delete;
        CContolLines& operator=(const CContolLines&) = delete;

        void Clear();
        void SetComponentNames(int nameNumber);
        void SetTabOrder();
        void SetReadOnly(bool readOnly);
        void SetVisible(bool visible);
        void SetLayout(CLineLayout& layout);
        void SetLayout(int start, CGridLayout& grid);
        void MaxWidths(int& captionWidth, int& controlWidth) const;
        void MaxWidthsCol(int start, int step, int& captionWidth, int& controlWidth) const;
        void MaxCellWidth(int start, int step, int& cellWidth) const;
        int GetHeight() const;
        int GetRadioValue() const;
        void SetRadioValue(int value);
        void AddValuesTo(CVariants& values) const;
        void GetValues(CVariants& values) const;
        void SetValues(const CVariants& values);

        int Count() const { return static_cast<int>(lines_.size()); }
        // Raises ERangeError for an index outside the lines.
        AContolLine* Line(int index) const;
        void Append(AContolLine* line) { lines_.push_back(line); }

    private:
        std::vector<AContolLine*> lines_;
    };

    explicit CControlLineManager(TComponent* parent);
    CControlLineManager(TComponent* parent, int columns, int rows);
    ~CControlLineManager();
    CControlLineManager(const CControlLineManager&) = delete;
    CControlLineManager& operator=(const CControlLineManager&) = delete;

    void Clear();
    TWinControl* GetOwner();

    TControl* Add(const UnicodeString& caption, EContolLineType type, EEditValueType valueType, int maxLength,
                  const UnicodeString& text2, int width);
    TControl* AddLabel(const UnicodeString& text);
    TControl* AddLabel(const UnicodeString& text, TFontStyles style, TColor color);
    TControl* AddLabel(const UnicodeString& text, const Variant& value);
    TControl* AddColumnLabel(const UnicodeString& text, TFontStyles style, TColor color);
    TControl* AddEdit(const UnicodeString& caption, EEditValueType valueType, int maxLength, const UnicodeString& text,
                      double maxValue, double minValue, const UnicodeString& unitText, int width);
    TControl* AddEdit2(int captionMaxLength, int captionWidth, EEditValueType valueType, int maxLength,
                       const UnicodeString& text, double maxValue, double minValue, const UnicodeString& unitText,
                       int width);
    TControl* AddCheckBox(const UnicodeString& caption, bool allowGrayed = false);
    TControl* AddCheckBox2(bool allowGrayed, int maxLength, int width, const UnicodeString& unitText);
    TControl* AddRadio(const UnicodeString& caption);
    TControl* AddComboBox(TComboBoxStyle style, const UnicodeString& caption, const UnicodeString& items,
                          int itemIndex, const UnicodeString& unitText, int unused);
    TControl* AddComboBox2(TComboBoxStyle style, int captionMaxLength, int captionWidth, const UnicodeString& items,
                           int itemIndex, const UnicodeString& unitText, int unused);

    // On the last line; raise ERangeError without lines.
    void MakeExtraCheckBox(bool allowGrayed);
    void SetHint(const UnicodeString& hint) const;

    // By line index; raise ERangeError outside the lines.
    void SetHint(int index, const UnicodeString& hint) const;
    void SetCaption(int index, const UnicodeString& caption);
    UnicodeString GetCaption(int index) const;
    void SetValue(int index, const Variant& value);
    Variant GetValue(int index) const;
    void SetText(int index, const UnicodeString& text);
    UnicodeString GetText(int index) const;
    void SetExtraCheckBoxValue(int index, const Variant& value);
    Variant GetExtraCheckBoxValue(int index);

    int SetLayout(const CLineLayout& layout, int nameNumber, int top);
    int CalcLayout(int nameNumber, int top);
    void FocusControl(TForm* form);

    TComponent* ParentControl;
    TWinControl* CurrentOwner = nullptr;
    TGridPanel* GridPanel = nullptr;
    CContolLines Lines;
    CLineLayout Layout;

private:
    TControl* Append(AContolLine* line);
    int CalcLineLayout(int top);
    int CalcGridLayout(int top);
};

}  // namespace BTL
