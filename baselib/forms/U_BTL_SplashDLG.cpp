/*
 * Shows a borderless window put together from Splash.ini in the product folder: a picture with a
 * label, a rich text, an animation, and a panel with OK and two links. ShowSplash and HideSplash
 * run it modeless without the panel, Execute runs it modally with it. Both ways set the panel's
 * visibility before Prepare, because the form is sized from it, and the ini file is read again
 * each time. While the window is up the hourglass cursor is disabled and the progress window may
 * be placed below it; FormHide takes both back.
 */
#include "baselib/forms/U_BTL_SplashDLG.h"

#include <sstream>
#include <string>

#include "baselib/config/BTL_INI_WIN_IniFile.h"
#include "baselib/config/Btl_paths.h"
#include "baselib/forms/BTL_FormParts.h"
#include "baselib/forms/BTL_GU_Utilities.h"
#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/U_btl_progressdlg.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/system/BTL_SYS_Internet.h"
#include "baselib/values/BTL_Stream.h"
#include "baselib/values/BTL_StringList.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"

TSplashDLG* SplashDLG = nullptr;
BTL::GAuto_FormCreator<TSplashDLG> gSplashDLG(SplashDLG, false, false);

namespace {

constexpr int kPanelHeight = 41;
const char16_t kMakerAddress[] = u"www.zenta-addin.example.org";

// The build date as "Mmm d yyyy", single blanks.
AnsiString BuildDate() {
    // The compiler pads a one-digit day with an extra blank; reading word by word drops it.
    std::istringstream in(__DATE__);
    std::string month, day, year;
    in >> month >> day >> year;
    return AnsiString((month + " " + day + " " + year).c_str());
}

// An empty colour text changes nothing.
bool ColorOf(const UnicodeString& text, TColor& color) {
    if (text.Trim().IsEmpty()) return false;
    // The hex number is used as a TColor as it stands, and that has red in its lowest byte: FF0000
    // gives blue, not red.
    color = static_cast<TColor>(BTL::HexToInt(text));
    return true;
}

// The caption doubles as the address that a click opens, so it must be something ExecHttp can use.
TLabel* LinkLabel(TSplashDLG* form, const char16_t* name, int left, const UnicodeString& caption) {
    auto* l = new TLabel(form);
    l->SetName(name);
    l->SetParent(form->fPanel);
    l->SetBounds(left, 14, 120, 13);
    l->SetCursor(crHandPoint);
    l->GetFont()->SetColor(clWhite);
    l->SetCaption(caption);
    l->OnClick = TNotifyEvent(form, &TSplashDLG::InfoClick);
    l->OnMouseDown = TMouseEvent(form, &TSplashDLG::InfoMouseDownUp);
    l->OnMouseUp = TMouseEvent(form, &TSplashDLG::InfoMouseDownUp);
    return l;
}

}  // namespace

TSplashDLG::TSplashDLG(TComponent* owner) : TForm(owner) {
    SetName(u"SplashDLG");
    SetBorderStyle(bsNone);
    SetBorderIcons({});
    SetClientWidth(385);
    SetClientHeight(130);
    SetPosition(poScreenCenter);
    SetCaption(u"SplashDLG");
    OnClick = TNotifyEvent(this, &TSplashDLG::FormClick);
    OnShow = TNotifyEvent(this, &TSplashDLG::FormShow);
    OnHide = TNotifyEvent(this, &TSplashDLG::FormHide);

    fImage = new TImage(this);
    fImage->SetName(u"fImage");
    fImage->SetParent(this);
    fImage->SetBounds(0, 0, 385, 41);
    fImage->OnClick = TNotifyEvent(this, &TSplashDLG::FormClick);
    fLabel = new TLabel(this);
    fLabel->SetName(u"fLabel");
    fLabel->SetParent(this);
    fLabel->SetAlignment(taCenter);
    fLabel->SetTransparent(true);
    fLabel->SetWordWrap(true);
    fLabel->SetCaption(UnicodeString());
    fLabel->OnClick = TNotifyEvent(this, &TSplashDLG::FormClick);
    fRtf = new TRichEdit(this);
    fRtf->SetName(u"fRtf");
    fRtf->SetParent(this);
    fRtf->SetBounds(0, 41, 385, 32);
    fRtf->SetTabStop(false);
    fRtf->SetBorder(false);
    fRtf->SetColor(clWhite);
    fRtf->SetReadOnly(true);
    fRtf->OnEnter = TNotifyEvent(this, &TSplashDLG::fRtfEnter);
    fPanel = BTL::NewPanel(this, this, u"fPanel", Bounds(0, 89, 385, kPanelHeight), alBottom);
    fL_HttpProducer = LinkLabel(this, u"fL_HttpProducer", 8, kMakerAddress);
    fL_HttpVendor = LinkLabel(this, u"fL_HttpVendor", 257, u"www.vendor.example.com");
    fBtn_Ok = BTL::NewButton(this, fPanel, u"fBtn_Ok", 155, 8, u"OK", mrOk);
    fBtn_Ok->SetDefault(true);
    // Being both default and cancel button, OK answers Enter as well as Escape.
    fBtn_Ok->SetCancel(true);
    fAnimate = new TAnimate(this);
    fAnimate->SetName(u"fAnimate");
    fAnimate->SetParent(this);
    fAnimate->SetBounds(0, 0, 50, 50);
    fAnimate->SetVisible(false);

    // File names are appended directly to this path, here and in ProductFile, so it has to end
    // with a separator.
    productPath_ = AnsiString(BTL::GetProductPath());
    iniFile_ = productPath_ + AnsiString("Splash.ini");
    if (Application) title_ = AnsiString(Application->GetTitle());
    buildDate_ = BuildDate();
    makerLine_ = AnsiString("Zenta add-in developers, 2004-2026");
}

// The image belongs to the form as its owner and is not deleted here; only the pointer that
// Complete tests is cleared.
TSplashDLG::~TSplashDLG() { fImage = nullptr; }

void TSplashDLG::ShowSplash() {
    fPanel->SetVisible(false);
    Prepare();
    Show();
    // Paints at once; a modeless window would otherwise stay blank until the caller gets back to
    // its message loop.
    Update();
}

void TSplashDLG::HideSplash() {
    Hide();
    Complete();
}

void TSplashDLG::Execute() {
    fPanel->SetVisible(true);
    Prepare();
    ShowModal();
    Complete();
}

void TSplashDLG::Prepare() {
    PrepareShow();
    PrepareAnimate();
}

void TSplashDLG::Complete() {
    // Hides the picture until the next PrepareShow decides about it again.
    if (fImage) fImage->SetVisible(false);
}

// Turns a name from the ini file into a path below the product folder, or answers an empty text,
// which the callers treat as a missing file. "pics/logo.bmp" becomes "pics\logo.bmp" behind the
// product path, while "C:\logo.bmp", "\logo.bmp" and "..\logo.bmp" give nothing.
UnicodeString TSplashDLG::ProductFile(const UnicodeString& name) const {
    if (name.IsEmpty()) return UnicodeString();
    std::u16string relative, part;
    const std::u16string& text = name.str();
    for (size_t i = 0; i <= text.size(); ++i) {
        // The step past the end acts as a closing separator, so the last part goes through the
        // same tests. A name such as "pics\" therefore ends in an empty part and is refused.
        const char16_t c = i < text.size() ? text[i] : u'\\';
        if (c == u':') return UnicodeString();  // a drive, or a stream of a file
        if (c != u'\\' && c != u'/') {
            part += c;
            continue;
        }
        // An empty part begins an absolute or UNC path; the system reads a part of dots and
        // blanks as "..", or as the folder itself.
        if (part.empty() || (part != u"." && part.find_first_not_of(u". ") == std::u16string::npos))
            return UnicodeString();
        relative += (relative.empty() ? u"" : u"\\") + part;
        part.clear();
    }
    return UnicodeString(productPath_) + UnicodeString(relative.c_str());
}

// Works in a fixed order: it finds out which parts exist, sizes the form from them, places the
// parts inside and last positions the form on the screen. The panel's visibility is taken as the
// caller left it.
void TSplashDLG::PrepareShow() {
    SetCaption(UnicodeString(title_));
    BTL::CWIN_IniFile ini(UnicodeString(iniFile_), u"Splash");
    const UnicodeString image = ProductFile(ini.ReadString("Image", "Splash.bmp"));
    const UnicodeString rtf = ProductFile(ini.ReadString("Rtf", "Splash.rtf"));
    const int rtfHeight = ini.ReadInteger("RtfHeight", 82);
    const int width = ini.ReadInteger("Width", 500);
    TColor color = GetColor();
    const bool hasColor = ColorOf(ini.ReadString("Color", ""), color);
    if (hasColor) SetColor(color);

    // Both the rich text file and the label are run through Format with these arguments in this
    // order, so a literal percent sign in either must be written twice.
    const std::initializer_list<TVarRec> args = {title_, empty_, buildDate_, makerLine_};
    const bool picture = !image.IsEmpty() && FileExists(image);
    fImage->SetVisible(picture);
    if (picture) BTL::LoadBitmapW(fImage->GetPicture(), image);
    const bool richText = !rtf.IsEmpty() && FileExists(rtf);
    fRtf->SetVisible(richText);
    if (richText) {
        BTL::CStringList lines;
        lines->LoadFromFile(rtf);
        // The placeholders are filled in the raw file text, before the control reads it as rich
        // text.
        BTL::CStringStream stream(Format(AnsiString(lines->Text()), args));
        fRtf->GetLines()->LoadFromStream(stream.get());
    }
    const int pictureWidth = picture ? fImage->GetPicture()->GetWidth() : 0;
    const int pictureHeight = picture ? fImage->GetPicture()->GetHeight() : 0;
    // Only parts that are shown count. A picture 200 high with the default text height gives 82 +
    // 41 + 200 = 323 with the panel and 282 without. The ini width applies only when there is no
    // picture, since a picture sets the width itself.
    SetClientHeight((richText ? rtfHeight : 0) + (fPanel->GetVisible() ? kPanelHeight : 0) + pictureHeight);
    SetClientWidth(picture ? pictureWidth : width);

    fImage->SetBounds(0, 0, pictureWidth, pictureHeight);
    // Hidden first, so that a label from an earlier showing does not remain when the ini file no
    // longer has one.
    fLabel->SetVisible(false);
    if (picture) {
        fImage->SetTransparent(ini.ReadBool("ImageTransparent", false));
        const UnicodeString label = ini.ReadEscSeqString("Label", UnicodeString());
        if (!label.IsEmpty()) {
            fLabel->SetVisible(true);
            // Auto-sizing is off so that the width from the ini file holds and longer texts wrap.
            // The width must be set before the left edge, whose default centres the label: a
            // picture 400 wide and a label of 300 give 200 - 150 = 50. The default top puts the
            // label's upper edge, not its middle, at half the picture's height.
            fLabel->SetAutoSize(false);
            fLabel->SetWidth(ini.ReadInteger("LabelWidth", GetClientWidth()));
            fLabel->SetCaption(Format(label, args));
            fLabel->SetLeft(ini.ReadInteger("LabelLeft", pictureWidth / 2 - fLabel->GetWidth() / 2));
            fLabel->SetTop(ini.ReadInteger("LabelTop", pictureHeight / 2));
            TColor labelColor;
            if (ColorOf(ini.ReadString("LabelFontColor", ""), labelColor)) fLabel->GetFont()->SetColor(labelColor);
        }
    }
    if (richText) {
        fRtf->SetBounds(0, pictureHeight, GetClientWidth(), rtfHeight);
        if (hasColor) fRtf->SetColor(color);
    }
    if (fPanel->GetVisible()) {
        fPanel->SetBounds(0, GetClientHeight() - kPanelHeight, GetClientWidth(), kPanelHeight);
        if (hasColor) fPanel->SetColor(color);
        fL_HttpProducer->SetCaption(ini.ReadString("HttpProducer", UnicodeString(kMakerAddress)));
        fL_HttpVendor->SetCaption(ini.ReadString("HttpVendor", ""));
        // Half a button's width is the gap on both sides of OK. For a button of 75 in a form of
        // 500 the gap is 37: OK stands at 213, the producer link ends at 176 and the vendor link
        // begins at 325. The captions are set earlier because an auto-sized label takes its width
        // from them.
        const int half = fBtn_Ok->GetWidth() / 2;
        fBtn_Ok->SetLeft(GetClientWidth() / 2 - half);
        fL_HttpProducer->SetLeft(fBtn_Ok->GetLeft() - half - fL_HttpProducer->GetWidth());
        fL_HttpVendor->SetLeft(fBtn_Ok->GetLeft() + fBtn_Ok->GetWidth() + half);
        TColor linkColor;
        if (ColorOf(ini.ReadString("HttpFontColor", ""), linkColor)) {
            fL_HttpProducer->GetFont()->SetColor(linkColor);
            fL_HttpVendor->GetFont()->SetColor(linkColor);
        }
    }
    const int yOffset = ini.ReadInteger("YOffset", 0);
    const int screenWidth = Screen ? Screen->GetWidth() : 0, screenHeight = Screen ? Screen->GetHeight() : 0;
    if (yOffset != 0) {
        // Automatic centring would override the coordinates set here. A positive offset moves the
        // form down: on a screen 1080 high, a form of 300 with offset 100 gets the top 540 + 100 -
        // 150 = 490.
        SetPosition(poDesigned);
        SetTop(screenHeight / 2 + yOffset - GetHeight() / 2);
        SetLeft(screenWidth / 2 - GetWidth() / 2);
    } else {
        SetPosition(poScreenCenter);
    }
    const int gap = ini.ReadInteger("ExProgressBarGap", 0);
    if (gap != 0) {
        // This is the form's lower edge plus the gap. For the same form and a gap of 20 it is 540
        // + 150 + 20 + 100 = 810, which is 20 below the edge at 790. A gap of 0 leaves the
        // progress window's place alone.
        const int top = screenHeight / 2 + GetHeight() / 2 + gap + yOffset;
        TProgressDLG::SetTop(top);
        _gBottomBuf = top;
    }
}

// Without an "Animate" section the animation is stopped and hidden, which also ends one left from
// an earlier showing.
void TSplashDLG::PrepareAnimate() {
    BTL::CWIN_IniFile ini(UnicodeString(iniFile_), u"Animate");
    if (!ini.SectionExists(u"Animate")) {
        fAnimate->SetActive(false);
        fAnimate->SetVisible(false);
        return;
    }
    const UnicodeString file = ProductFile(ini.ReadString("FileName", ""));
    fAnimate->SetFileName(file);
    if (file.IsEmpty() || !FileExists(file)) return;
    fAnimate->SetAutoSize(ini.ReadBool("AutoSize", true));
    fAnimate->SetCenter(ini.ReadBool("Center", true));
    fAnimate->SetRepetitions(ini.ReadInteger("Repetitions", 0));
    fAnimate->SetStartFrame(ini.ReadInteger("StartFrame", 1));
    fAnimate->SetStopFrame(ini.ReadInteger("StopFrame", 0));
    fAnimate->SetTransparent(ini.ReadBool("Transparent", false));
    fAnimate->SetBounds(ini.ReadInteger("Left", 0), ini.ReadInteger("Top", 0), ini.ReadInteger("Width", 0),
                        ini.ReadInteger("Height", 0));
    TColor color;
    if (ColorOf(ini.ReadString("Color", ""), color)) fAnimate->SetColor(color);
    // Showing and starting come last, when file, frames and place are set. Both default to off, so
    // the ini file has to ask for each.
    fAnimate->SetVisible(ini.ReadBool("Visible", false));
    fAnimate->SetActive(ini.ReadBool("Active", false));
}

// FormHide hands the same state back to Enable, so the two calls belong together as a pair.
void TSplashDLG::FormShow(TObject*) { BTL::AHourGlassCursor::Disable(hourGlassState_); }

void TSplashDLG::FormHide(TObject*) {
    BTL::AHourGlassCursor::Enable(hourGlassState_);
    TProgressDLG::SetTop(0);
}

void TSplashDLG::FormClick(TObject*) {
    // With the panel shown, clicks on the form, picture or label do nothing and OK ends the
    // dialog.
    if (!fPanel->GetVisible()) SetModalResult(mrOk);
}

// The rich text gives up the focus at once, so it shows no caret, and entering it counts as a
// click on the form. The visibility test leaves out focus changes that happen before the window is
// up.
void TSplashDLG::fRtfEnter(TObject*) {
    SetActiveControl(nullptr);
    if (GetVisible()) FormClick(this);
}

void TSplashDLG::InfoClick(TObject* sender) {
    if (auto* label = dynamic_cast<TLabel*>(sender)) BTL::ExecHttp(label->GetCaption());
}

// One handler serves both press and release, because inverting twice restores the colour: white,
// 0xFFFFFF, becomes 0xFF000000 and then 0xFFFFFF again.
void TSplashDLG::InfoMouseDownUp(TObject* sender, TMouseButton, TShiftState, int, int) {
    if (auto* label = dynamic_cast<TLabel*>(sender)) label->GetFont()->SetColor(~label->GetFont()->GetColor());
}
