// The edit extension on real edits: validators by value type with each edit's own settings,
// alignment through the window style, attributed painting while unfocused, dropped files.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "baselib/forms/BTL_EditExtension.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/ShellDrop.h"

namespace {

// An edit on a form, with its extension.
struct Field {
    // Members are destroyed in reverse order, so the extension goes while the edit still exists.
    // The edit belongs to the form, which frees it; that is why a bare pointer is enough here.
    TForm form;
    TEdit* edit = new TEdit(&form);
    BTL::CEditExtension ext{edit};
    Field() {
        edit->SetParent(&form);
        edit->SetBounds(0, 0, 120, 21);
    }
    // A user's change: the keystroke first, then the new text.
    void Enter(const UnicodeString& text) {
        // The order matters. KeyDown runs while the edit still holds its old text and Change runs
        // once it holds the new one, so a refused text can go back to what stood there before the
        // key.
        WORD key = 0;
        ext.KeyDown(key, TShiftState());
        edit->SetText(text);
        ext.Change();
    }
};

TEST(EditExtension, ValidatorsByValueTypeAreSharedButSetUpPerEdit) {
    Field a, b;
    a.ext.setValueType(kEVT_Int);
    a.ext.setMin(1);
    a.ext.setMax(10);
    b.ext.setValueType(kEVT_Int);
    b.ext.setMin(100);
    b.ext.setMax(200);
    // The pointers are equal, so the limits of one field must not linger in the shared object when
    // the other field uses it.
    EXPECT_EQ(a.ext.validator, b.ext.validator) << "one validator for the value type";

    struct Case {
        Field* field;
        const char16_t* typed;
        const char16_t* afterExit;
    };
    // The rows alternate between the two fields to catch limits left over from the other one. With
    // 1 to 10, field a turns 50 into 10 and 0 into 1; with 100 to 200, field b turns the same 50
    // into 100 and 250 into 200. 7 and 150 lie inside their ranges and stay.
    const Case cases[] = {{&a, u"50", u"10"}, {&b, u"50", u"100"}, {&a, u"0", u"1"},
                          {&b, u"250", u"200"}, {&a, u"7", u"7"},  {&b, u"150", u"150"}};
    for (const auto& c : cases) {
        c.field->Enter(c.typed);
        // Change checks that the text is a number but leaves the range alone; the clamping happens
        // in DoExit.
        EXPECT_EQ(c.field->edit->GetText(), c.typed) << "a number is taken while typing";
        c.field->ext.DoExit();
        EXPECT_EQ(c.field->edit->GetText(), c.afterExit) << UnicodeString(c.typed);
    }
}

TEST(EditExtension, AnUnacceptableKeystrokeIsTakenBackAndRequiredRefusesTheEmptyText) {
    Field f;
    f.ext.setValueType(kEVT_Int);
    f.Enter(u"12");
    // The text falls back as a whole to the state before the keystroke, which is "12".
    f.Enter(u"12x");
    EXPECT_EQ(f.edit->GetText(), u"12");
    f.Enter(u"");
    EXPECT_EQ(f.edit->GetText(), u"") << "not required: empty is valid";
    // The same empty text was accepted a moment ago. "34" is entered first so that there is
    // something to go back to when the empty text is refused.
    f.ext.setRequired(true);
    f.Enter(u"34");
    f.Enter(u"");
    EXPECT_EQ(f.edit->GetText(), u"34");
}

TEST(EditExtension, StringsAndNoTypeHaveNoValidatorAndTypesMapToTheirKind) {
    Field f;
    for (EEditValueType t : {kEVT_None, kEVT_String}) {
        f.ext.setValueType(t);
        EXPECT_EQ(f.ext.validator, nullptr);
        f.Enter(u"anything 12x");
        EXPECT_EQ(f.edit->GetText(), u"anything 12x");
    }
    f.ext.setValueType(kEVT_Float);
    EXPECT_NE(dynamic_cast<BTL::CFloatTextValidator*>(f.ext.validator), nullptr);
    f.ext.setValueType(kEVT_Currency);
    EXPECT_NE(dynamic_cast<BTL::CCurrencyTextValidator*>(f.ext.validator), nullptr);
    f.ext.setValueType(kEVT_Time);
    EXPECT_NE(dynamic_cast<BTL::CTimeTextValidator*>(f.ext.validator), nullptr);
    f.ext.setValueType(kEVT_Date);
    BTL::ATextValidator* date = f.ext.validator;
    EXPECT_NE(dynamic_cast<BTL::CDateTextValidator*>(date), nullptr);
    // The check is for the very same object, not just for one of the same class.
    f.ext.setValueType(kEVT_DateTime);
    EXPECT_EQ(f.ext.validator, date) << "date and date-time share one";
    f.ext.setValueType(kEVT_Bool);
    BTL::ATextValidator* boolean = f.ext.validator;
    f.ext.setValueType(kEVT_Int);
    EXPECT_NE(f.ext.validator, boolean) << "two number validators";

    // Without an edit the setter must still be callable, and it leaves the validator null even for
    // a type that otherwise has one.
    BTL::CEditExtension none(nullptr);
    none.setValueType(kEVT_Int);
    EXPECT_EQ(none.validator, nullptr);
}

TEST(EditExtension, AlignmentGoesIntoTheWindowStyleAndRecreatesOnlyOnAChange) {
    Field f;
    struct Case {
        TAlignment alignment;
        DWORD style;
    };
    // Right and centred text bring ES_MULTILINE along, left adds no bits. The start value stands
    // for style bits already present, which must survive: right alignment gives 0x10000000 | 2 | 4
    // = 0x10000006.
    const Case cases[] = {{taLeftJustify, 0}, {taRightJustify, ES_RIGHT | ES_MULTILINE}, {taCenter, ES_CENTER | ES_MULTILINE}};
    for (const auto& c : cases) {
        // The field is written directly, past setAlignment, so that CreateParams is tested without
        // recreating the window.
        f.ext.alignment = c.alignment;
        TCreateParams p;
        p.Style = 0x10000000;
        f.ext.CreateParams(p);
        EXPECT_EQ(p.Style, 0x10000000 | c.style) << c.alignment;
    }
    // The loop left the field at taCenter. It is put back by hand so that the setter below meets
    // an unchanged value.
    f.ext.alignment = taLeftJustify;
    int before = f.edit->RecreateCount();
    f.ext.setAlignment(taLeftJustify);
    EXPECT_EQ(f.edit->RecreateCount(), before);
    f.ext.setAlignment(taRightJustify);
    EXPECT_EQ(f.edit->RecreateCount(), before + 1);
    f.ext.setAlignment(taRightJustify);
    EXPECT_EQ(f.edit->RecreateCount(), before + 1);
}

TEST(EditExtension, AttributedTextIsPaintedLeftJustifiedOnlyWhileUnfocused) {
    Field f;
    f.form.Show();
    // The expected painted text is a bold "ok", so the "#sb" in front acts as markup and is not
    // drawn itself.
    f.edit->SetText(u"#sbok");
    // Right alignment gives the check on the left edge its meaning: in an edit 120 pixels wide, a
    // right-justified "ok" would not start left of 10.
    f.ext.setAlignment(taRightJustify);
    TCanvas canvas;
    TMessage paint;
    paint.Msg = WM_PAINT;
    // A canvas in WParam is the context to paint on. Without one the handler paints on the surface
    // of the window, as the last part of this test expects.
    paint.WParam = reinterpret_cast<WPARAM>(&canvas);
    EXPECT_FALSE(f.ext.DefaultHandler(&paint)) << "attributes are off";

    int repaints = f.edit->PaintCount();
    f.ext.setTextHasAttributes(true);
    EXPECT_EQ(f.edit->PaintCount(), repaints + 1);
    f.edit->SetFocus();
    EXPECT_FALSE(f.ext.DefaultHandler(&paint)) << "the focused edit shows its raw text";
    // A false result has to come with an untouched canvas, otherwise the raw text would be painted
    // over half-finished output.
    EXPECT_TRUE(canvas.Ops().empty());

    f.form.SetActiveControl(nullptr);
    // The count is read after the focus has moved, so that just the repaint from DoExit is
    // measured.
    repaints = f.edit->PaintCount();
    f.ext.DoExit();
    EXPECT_EQ(f.edit->PaintCount(), repaints + 1) << "leaving repaints";
    ASSERT_TRUE(f.ext.DefaultHandler(&paint));
    ASSERT_FALSE(canvas.Ops().empty());
    const TCanvasOp& text = canvas.Ops().back();
    EXPECT_EQ(text.text, u"ok");
    EXPECT_TRUE(text.fontStyle.Contains(fsBold));
    EXPECT_LT(text.rect.Left, 10) << "left-justified whatever the alignment";

    // The canvas is still in WParam here, so it is the message number that makes the handler
    // decline.
    TMessage other;
    other.Msg = WM_PAINT + 1;
    other.WParam = paint.WParam;
    EXPECT_FALSE(f.ext.DefaultHandler(&other));
    TMessage ownPaint;
    ownPaint.Msg = WM_PAINT;
    ASSERT_TRUE(f.ext.DefaultHandler(&ownPaint)) << "without a context it begins a paint of its own";
    TCanvas* surface = WindowSurface(f.edit->GetHandle());
    ASSERT_NE(surface, nullptr);
    ASSERT_FALSE(surface->Ops().empty());
    EXPECT_EQ(surface->Ops().back().text, u"ok");
}

TEST(EditExtension, TheWindowSurfaceGoesWithTheExtension) {
    // The handle is kept outside the block because it is looked up again after the edit and its
    // extension are gone.
    HWND window = nullptr;
    {
        Field f;
        f.form.Show();
        f.edit->SetText(u"#sbok");
        f.ext.setTextHasAttributes(true);
        window = f.edit->GetHandle();
        TMessage paint;
        paint.Msg = WM_PAINT;
        ASSERT_TRUE(f.ext.DefaultHandler(&paint));
        EXPECT_NE(WindowSurface(window), nullptr);
    }
    EXPECT_EQ(WindowSurface(window), nullptr);
}

// Drops files on the edit as the shell would and hands the message to the extension.
struct Dropper {
    Field& f;
    std::vector<std::vector<UnicodeString>> before, after;
    explicit Dropper(Field& field) : f(field) {
        // Both handlers capture this, so the Dropper must not be copied or destroyed while drops
        // still reach the extension.
        f.ext.BeforeDropFiles = [this](TObject*, TStrings* s) { before.push_back(Lines(s)); };
        f.ext.AfterDropFiles = [this](TObject*, TStrings* s) { after.push_back(Lines(s)); };
    }
    static std::vector<UnicodeString> Lines(TStrings* s) {
        std::vector<UnicodeString> v;
        for (int i = 0; i < s->Count(); ++i) v.push_back(s->Strings(i));
        return v;
    }
    HDROP Drop(const std::vector<std::u16string>& files) {
        // A window that does not accept files yields a null drop. No message is sent then, and
        // neither handler runs.
        HDROP d = shell::DropFiles(f.edit->GetHandle(), files);
        if (!d) return d;
        TMessage m;
        m.Msg = WM_DROPFILES;
        m.WParam = reinterpret_cast<WPARAM>(d);
        f.ext.WMDropFiles(m);
        // The handle may already be released at this point; callers use it to ask whether the drop
        // is still open.
        return d;
    }
};

TEST(EditExtension, DroppedFilesSetTheTextQuotedOnlyWithMultiFileAcceptance) {
    Field f;
    Dropper drop(f);
    EXPECT_EQ(drop.Drop({u"C:\\a.txt"}), nullptr) << "not accepting yet";
    f.ext.setDragAcceptFiles(true);
    EXPECT_TRUE(shell::AcceptsFiles(f.edit->GetHandle()));

    HDROP d = drop.Drop({u"C:\\My Files\\a b.txt"});
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(shell::DropIsOpen(d)) << "the drop is released";
    EXPECT_EQ(f.edit->GetText(), u"C:\\My Files\\a b.txt");

    f.edit->SetText(u"kept");
    drop.Drop({u"C:\\one.txt", u"C:\\two files.txt", u"C:\\three.txt"});
    EXPECT_EQ(f.edit->GetText(), u"kept") << "several files without multi-file acceptance";
    // Two calls each: the single file and the three files. The drop refused at the start never got
    // here, while the three files reach both handlers although the text stays as it was.
    ASSERT_EQ(drop.before.size(), 2u);
    ASSERT_EQ(drop.after.size(), 2u);
    const std::vector<UnicodeString> three = {u"C:\\one.txt", u"C:\\two files.txt", u"C:\\three.txt"};
    EXPECT_EQ(drop.before[1], three);
    EXPECT_EQ(drop.after[1], three);

    // From here on names are joined by commas, and a name with a blank is quoted even when it
    // comes alone. A name without a blank stays bare.
    f.ext.setDragAcceptMultiFiles(true);
    drop.Drop({u"C:\\My Files\\a b.txt"});
    EXPECT_EQ(f.edit->GetText(), u"\"C:\\My Files\\a b.txt\"");
    drop.Drop({u"C:\\nospace.txt"});
    EXPECT_EQ(f.edit->GetText(), u"C:\\nospace.txt");
    drop.Drop({u"C:\\one.txt", u"C:\\two files.txt", u"C:\\three.txt"});
    EXPECT_EQ(f.edit->GetText(), u"C:\\one.txt,\"C:\\two files.txt\",C:\\three.txt");

    f.ext.setDragAcceptMultiFiles(false);
    EXPECT_FALSE(f.ext.dragAcceptFiles) << "switching multi-file acceptance off switches acceptance off";
    EXPECT_FALSE(shell::AcceptsFiles(f.edit->GetHandle()));

    HWND window = nullptr;
    {
        Field gone;
        gone.ext.setDragAcceptFiles(true);
        window = gone.edit->GetHandle();
        EXPECT_TRUE(shell::AcceptsFiles(window));
    }
    EXPECT_FALSE(shell::AcceptsFiles(window)) << "an edit that is gone takes no drops";
}

TEST(EditExtension, AFailingDropHandlerStillReleasesTheDrop) {
    Field f;
    f.ext.setDragAcceptFiles(true);
    f.ext.BeforeDropFiles = [](TObject*, TStrings*) { throw std::runtime_error("refused"); };
    // The drop is built by hand because the exception would leave Drop before it could return the
    // handle needed for the last check.
    HDROP d = shell::DropFiles(f.edit->GetHandle(), {u"C:\\x.txt"});
    TMessage m;
    m.Msg = WM_DROPFILES;
    m.WParam = reinterpret_cast<WPARAM>(d);
    EXPECT_THROW(f.ext.WMDropFiles(m), std::runtime_error);
    EXPECT_FALSE(shell::DropIsOpen(d));
    f.ext.setDragAcceptFiles(false);
}

}  // namespace
