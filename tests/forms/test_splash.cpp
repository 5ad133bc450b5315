/*
 * Drives the splash dialog through the files it reads, Splash.ini with its picture, rich text and
 * animation, and checks the layout, colours, texts and visibility that result. The tests write the
 * files first, then show the dialog, then read its controls; for modal runs they also script the
 * button press beforehand. Screen size, _gBottomBuf, the hourglass count and the transcript live
 * outside the dialog, so the tests that change them reset them or check that they return to their
 * former value.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ScriptScope.h"
#include "SplashFolder.h"
#include "baselib/forms/BTL_HourGlassCursor.h"
#include "baselib/forms/Btl_mc_classutilities.h"
#include "baselib/forms/U_BTL_SplashDLG.h"
#include "baselib/forms/U_btl_progressdlg.h"
#include "platform/ids/IDS_PROC.h"
#include "platform/vcl/Picture.h"
#include "platform/win/Shell.h"

namespace {

// Sets the screen size for one scope and restores it at the end. The member initialisers run
// before the constructor body, so width and height hold the old size by the time SetSize changes
// it.
struct ScreenSize {
    int width = Screen->GetWidth(), height = Screen->GetHeight();
    ScreenSize(int w, int h) { Screen->SetSize(w, h); }
    ~ScreenSize() { Screen->SetSize(width, height); }
};

// The text of a message, or empty when the call raised nothing.
template <class E, class F>
UnicodeString Raised(F&& call) {
    // Only an exception of type E is turned into its text; any other one passes through and fails
    // the test. The caller names E, while F is deduced from the lambda.
    try {
        call();
    } catch (const E& e) {
        return e.Message;
    }
    return UnicodeString();
}

TEST(SplashDialog, WithoutConfigurationItIsAnEmptyBandCentredOnTheScreen) {
    SplashFolder folder;
    ScriptScope script;
    TSplashDLG splash;
    const TColor before = splash.GetColor();
    splash.ShowSplash();
    EXPECT_TRUE(splash.GetVisible());
    // Without a picture the width falls back to 500, and since no part is shown nothing adds to
    // the height.
    EXPECT_EQ(splash.GetClientWidth(), 500);
    EXPECT_EQ(splash.GetClientHeight(), 0);
    EXPECT_EQ(splash.GetPosition(), poScreenCenter);
    EXPECT_EQ(splash.GetCaption(), u"Prüfstand");
    EXPECT_EQ(splash.GetColor(), before);
    EXPECT_FALSE(splash.fImage->GetVisible());
    EXPECT_FALSE(splash.fRtf->GetVisible());
    EXPECT_FALSE(splash.fPanel->GetVisible());
    EXPECT_FALSE(splash.fAnimate->GetVisible());
    splash.HideSplash();
    EXPECT_FALSE(splash.GetVisible());

    // The script must be in place before Execute, which runs the dialog modally until the scripted
    // press on fBtn_Ok ends it. Execute also brings up the button panel, whose 41 pixels are the
    // whole height here.
    script.driver->ExpectForm(u"TSplashDLG", {{"press", u"fBtn_Ok", u""}});
    splash.Execute();
    EXPECT_EQ(splash.GetModalResult(), mrOk);
    EXPECT_EQ(splash.GetClientHeight(), 41);
    EXPECT_TRUE(splash.fPanel->GetVisible());
    EXPECT_TRUE(script.driver->Failures().empty()) << script.driver->Failures()[0];
}

TEST(SplashDialog, PictureLabelRichTextAndPanelAreLaidOutFromSplashIni) {
    SplashFolder folder;
    folder.Picture(u"Splash.bmp", 400, 300);
    // The pattern takes argument 2 before argument 0; the check further down shows the build date
    // as the one and Prüfstand as the other.
    folder.Write("Splash.rtf", "{\\rtf1\\ansi Version %2:s von %0:s}");
    // The colour digits stand for blue, green and red in this order, so FF0000 is clBlue and
    // 0000FF is clRed. In the label a backslash and an n reach the file as two characters; it is
    // the dialog that makes a line break of them.
    folder.Write("Splash.ini",
                 "[Splash]\r\nRtfHeight=60\r\nColor=FF0000\r\nLabel=Zeile 1\\nZeile 2: %0:s\r\nLabelFontColor=0000FF\r\n"
                 "HttpVendor=www.vendor.example.net\r\nHttpFontColor= 00FF00\r\n");
    ScriptScope script;
    TSplashDLG splash;
    script.driver->ExpectForm(u"TSplashDLG", {{"press", u"fBtn_Ok", u""}});
    splash.Execute();
    EXPECT_EQ(splash.GetClientWidth(), 400);
    // The parts are stacked without gaps: 300 for the picture, 60 from RtfHeight and 41 for the
    // panel. The picture's width of 400 becomes the width of them all.
    EXPECT_EQ(splash.GetClientHeight(), 401);
    EXPECT_EQ(splash.fImage->BoundsRect(), Bounds(0, 0, 400, 300));
    EXPECT_EQ(splash.fImage->GetPicture()->GetWidth(), 400);
    EXPECT_EQ(splash.fRtf->BoundsRect(), Bounds(0, 300, 400, 60));
    EXPECT_EQ(splash.fPanel->BoundsRect(), Bounds(0, 360, 400, 41));
    // The colour is a hexadecimal colour number; blanks before it are skipped.
    EXPECT_EQ(splash.GetColor(), clBlue);
    EXPECT_EQ(splash.fRtf->GetColor(), clBlue);
    EXPECT_EQ(splash.fPanel->GetColor(), clBlue);
    // HttpFontColor applies to both links, although the file gives an address for the vendor
    // alone.
    EXPECT_EQ(splash.fL_HttpVendor->GetFont()->GetColor(), clLime);
    EXPECT_EQ(splash.fL_HttpProducer->GetFont()->GetColor(), clLime);
    // The rich text is formatted, then shown as the document's text.
    EXPECT_EQ(splash.fRtf->GetLines()->Text().Trim(),
              u"Version " + UnicodeString(splash.getBuildDate()) + u" von Prüfstand");
    // The label: escapes read, then formatted; placed by the defaults on the picture.
    EXPECT_EQ(splash.fLabel->GetCaption(), u"Zeile 1\nZeile 2: Prüfstand");
    // With LabelLeft, LabelTop and LabelWidth absent, the label starts at 0, spans the full 400
    // and begins at half the picture's height, 300 / 2 = 150.
    EXPECT_EQ(splash.fLabel->BoundsRect().Left, 0);
    EXPECT_EQ(splash.fLabel->GetWidth(), 400);
    EXPECT_EQ(splash.fLabel->GetTop(), 150);
    EXPECT_EQ(splash.fLabel->GetFont()->GetColor(), clRed);
    // OK in the middle, each link half a button's width away from it.
    EXPECT_EQ(splash.fBtn_Ok->GetLeft(), 200 - 37);
    // The button is 75 wide, and half of that in whole numbers is 37, so it reaches from 163 to
    // 238. The producer link therefore ends at 126 and the vendor link starts at 275.
    EXPECT_EQ(splash.fL_HttpProducer->GetLeft() + splash.fL_HttpProducer->GetWidth(), 163 - 37);
    EXPECT_EQ(splash.fL_HttpVendor->GetLeft(), 163 + 75 + 37);
    EXPECT_EQ(splash.fL_HttpVendor->GetCaption(), u"www.vendor.example.net");
    EXPECT_FALSE(splash.fImage->GetVisible()) << "complete hides the picture";

    // Each showing reads the file afresh.
    folder.Write("Splash.ini", "[Splash]\r\nRtf=none.rtf\r\nLabel=%0:s\r\nLabelLeft=7\r\nLabelTop=9\r\nLabelWidth=50\r\n");
    // The Rtf entry names a file that does not exist, so the rich text is hidden although
    // Splash.rtf still lies in the folder. ShowSplash, unlike Execute, brings no panel, which
    // leaves the picture's 300 as the height.
    splash.ShowSplash();
    EXPECT_EQ(splash.GetClientHeight(), 300);
    EXPECT_FALSE(splash.fRtf->GetVisible());
    EXPECT_EQ(splash.fLabel->GetCaption(), u"Prüfstand");
    EXPECT_EQ(splash.fLabel->BoundsRect(), Bounds(7, 9, 50, splash.fLabel->GetHeight()));
    splash.HideSplash();
    EXPECT_TRUE(script.driver->Failures().empty()) << script.driver->Failures()[0];
}

TEST(SplashDialog, OffsetPlacementAndTheProgressDialogBelowIt) {
    SplashFolder folder;
    ScreenSize screen(1600, 1000);
    folder.Picture(u"Splash.bmp", 300, 200);
    ScriptScope script;
    struct Case {
        int yOffset, gap;
        TPosition position;
        int left, top;   // the splash's, when placed by position
        int progressTop;  // 0: the progress dialog is centred
    };
    // The screen is 1600 by 1000 and the picture 300 by 200, so centring gives left 650 and top
    // 400. YOffset moves the top to 500 or 350 and turns the position into poDesigned. The
    // progress dialog starts at the bottom of the splash plus the gap: 400 + 200 + 10 = 610, and
    // 350 + 200 + 20 = 570. A gap of 0 leaves it centred.
    const Case cases[] = {
        {0, 0, poScreenCenter, 0, 0, 0},
        {100, 0, poDesigned, 650, 500, 0},
        {0, 10, poScreenCenter, 0, 0, 610},
        {-50, 20, poDesigned, 650, 350, 570},
    };
    for (const auto& c : cases) {
        folder.Write("Splash.ini", "[Splash]\r\nYOffset=" + std::to_string(c.yOffset) +
                                       "\r\nExProgressBarGap=" + std::to_string(c.gap) + "\r\n");
        // The variable outlives the dialogs, so it is cleared for each row; a value from an
        // earlier row could otherwise pass for this one's.
        _gBottomBuf = 0;
        TSplashDLG splash;
        splash.ShowSplash();
        EXPECT_EQ(splash.GetPosition(), c.position) << c.yOffset;
        if (c.position == poDesigned) {
            EXPECT_EQ(splash.GetLeft(), c.left);
            EXPECT_EQ(splash.GetTop(), c.top);
        }
        EXPECT_EQ(_gBottomBuf, c.progressTop) << "the catalogue's bottom position";
        TProgressDLG progress(nullptr);
        // Prepare and Start have to run while the splash is showing. Once it is hidden the same
        // Prepare yields a centred dialog, even where _gBottomBuf still holds a position.
        progress.Prepare(10, false, false, u"p", u"", u"", nullptr, 0);
        progress.Start(10);
        if (c.progressTop) {
            // The qualified name picks the GetPosition of TCustomForm, whatever the derived class
            // declares under that name.
            EXPECT_EQ(progress.TCustomForm::GetPosition(), poDesigned);
            EXPECT_EQ(progress.GetTop(), c.progressTop);
        } else {
            EXPECT_EQ(progress.TCustomForm::GetPosition(), poScreenCenter);
        }
        progress.Stop();
        splash.HideSplash();
        // Hiding the splash lets the progress dialog be centred again; the catalogue keeps its value.
        progress.Prepare(10, false, false, u"p", u"", u"", nullptr, 0);
        EXPECT_EQ(progress.TCustomForm::GetPosition(), poScreenCenter);
        EXPECT_EQ(_gBottomBuf, c.progressTop);
    }
}

// Pictures, rich text and animation may lie in folders below the product folder; a name that
// could lead outside it hides its part, as a missing file does, and raises nothing.
TEST(SplashDialog, FileNamesOfSplashIniStayInTheProductFolder) {
    SplashFolder folder;
    ForceDirectories(u"C:\\Prod\\ProgramData\\Product\\Bilder\\Alt");
    // Each bitmap has a width of its own, so the client width tells which file was loaded: 48 from
    // Bilder, 40 from Bilder\Alt, 32 for Logo.bmp. The 64 belongs to the file above the product
    // folder and appears in no row.
    folder.Picture(u"..\\Splash.bmp", 64, 64);
    folder.Picture(u"Bilder\\Splash.bmp", 48, 24);
    folder.Picture(u"Bilder\\Alt\\Splash.bmp", 40, 20);
    folder.Picture(u"Logo.bmp", 32, 16);
    // These files outside the folder do exist, as does the bitmap above it, so a row that hides
    // one of them shows its name being refused and not a file being missing.
    folder.Write("../../Secret.rtf", "{\\rtf1 geheim}");
    folder.Write("Bilder/Info.rtf", "{\\rtf1 Info}");
    folder.Write("../Lauf.avi", "RIFF");
    folder.Write("Bilder/Lauf.avi", "RIFF");
    struct Case {
        const char* ini;
        int pictureWidth;  // 0: no picture shown
        bool richText, animation;
    };
    // Accepted are relative names with either kind of slash, with subfolders or a leading dot
    // folder. Refused are parent steps, also behind a subfolder or padded with a blank or a third
    // dot, and names with a drive, a root, a share, a stream or an empty folder part. The full
    // path of Logo.bmp is refused although the file lies inside: the form of the name decides, not
    // where it leads.
    const Case cases[] = {
        {"[Splash]\r\nImage=Logo.bmp\r\n", 32, false, false},
        {"[Splash]\r\nImage=Bilder\\Splash.bmp\r\n", 48, false, false},
        {"[Splash]\r\nImage=Bilder/Splash.bmp\r\n", 48, false, false},
        {"[Splash]\r\nImage=Bilder\\Alt\\Splash.bmp\r\n", 40, false, false},
        {"[Splash]\r\nImage=.\\Logo.bmp\r\n", 32, false, false},
        {"[Splash]\r\nImage=..\\Splash.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=Bilder\\..\\..\\Splash.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=.. \\Splash.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=...\\Splash.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=..\r\n", 0, false, false},
        {"[Splash]\r\nImage=C:Logo.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=C:\\Prod\\ProgramData\\Product\\Logo.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=\\Prod\\ProgramData\\Product\\Logo.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=\\\\server\\share\\Logo.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=Logo.bmp:stream\r\n", 0, false, false},
        {"[Splash]\r\nImage=Bilder\\\\Splash.bmp\r\n", 0, false, false},
        {"[Splash]\r\nImage=none\r\nRtf=Bilder\\Info.rtf\r\n", 0, true, false},
        {"[Splash]\r\nImage=none\r\nRtf=..\\..\\Secret.rtf\r\n", 0, false, false},
        {"[Splash]\r\nImage=none\r\n[Animate]\r\nFileName=Bilder\\Lauf.avi\r\nVisible=1\r\n", 0, false, true},
        {"[Splash]\r\nImage=none\r\n[Animate]\r\nFileName=..\\Lauf.avi\r\nVisible=1\r\n", 0, false, false},
        {"[Splash]\r\nImage=none\r\n[Animate]\r\nFileName=/tmp/a.avi\r\nVisible=1\r\n", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        folder.Write("Splash.ini", c.ini);
        // Each row gets a new dialog, since a picture loaded for an earlier row could still be
        // there when the absence of a graphic is checked.
        TSplashDLG splash;
        EXPECT_NO_THROW(splash.ShowSplash());
        EXPECT_TRUE(splash.GetVisible());
        EXPECT_EQ(splash.fImage->GetVisible(), c.pictureWidth != 0);
        if (c.pictureWidth) {
            EXPECT_EQ(splash.GetClientWidth(), c.pictureWidth);
        } else {
            EXPECT_FALSE(splash.fImage->GetPicture()->GetGraphic()) << "nothing of the file was read";
        }
        EXPECT_EQ(splash.fRtf->GetVisible(), c.richText);
        EXPECT_EQ(splash.fAnimate->GetVisible(), c.animation);
        splash.HideSplash();
    }
}

TEST(SplashDialog, FormatPatternsAreCheckedAgainstTheirFourTexts) {
    SplashFolder folder;
    folder.Picture(u"Splash.bmp", 100, 20);
    struct Case {
        const char* label;
        const char16_t* shown;  // null: the platform's conversion error
    };
    // The four arguments are texts numbered 0 to 3. Index 4 and a fifth plain %s reach past them,
    // and %d and %p ask for something other than text, so these four rows raise.
    const Case cases[] = {
        {"%0:s", u"Prüfstand"},
        {"[%1:s]", u"[]"},
        {"%3:s", u"Zenta add-in developers, 2004-2026"},
        {"100%% %s", u"100% Prüfstand"},
        {"%d", nullptr},
        {"%4:s", nullptr},
        {"%s %s %s %s %s", nullptr},
        {"%p", nullptr},
    };
    for (const auto& c : cases) {
        folder.Write("Splash.ini", std::string("[Splash]\r\nLabel=") + c.label + "\r\n");
        TSplashDLG splash;
        const UnicodeString error = Raised<EConvertError>([&] { splash.ShowSplash(); });
        if (c.shown) {
            EXPECT_EQ(error, u"") << c.label;
            EXPECT_EQ(splash.fLabel->GetCaption(), UnicodeString(c.shown)) << c.label;
            splash.HideSplash();
        } else {
            // A refused pattern leaves the dialog unshown, which is why this branch has no
            // HideSplash.
            EXPECT_NE(error, u"") << c.label;
            EXPECT_FALSE(splash.GetVisible()) << c.label;
        }
    }
    // The label of the last row would raise by itself, so the file is emptied first; the error can
    // then come only from the rich text.
    folder.Write("Splash.ini", "[Splash]\r\n");
    folder.Write("Splash.rtf", "{\\rtf1 %d}");
    TSplashDLG splash;
    EXPECT_NE(Raised<EConvertError>([&] { splash.ShowSplash(); }), u"") << "the rich text is a checked pattern too";
}

TEST(SplashDialog, LinksAnimationClicksAndTheHourglass) {
    SplashFolder folder;
    folder.Write("Lauf.avi", "RIFF");
    ScriptScope script;
    TSplashDLG splash;
    // Pressing a link complements its colour, releasing restores it; a click opens it.
    TLabel* link = splash.fL_HttpProducer;
    const TColor color = link->GetFont()->GetColor();
    // One handler serves both pressing and releasing. Each call complements the colour, and
    // complementing twice gives the first value again, so the calls have to come in pairs.
    splash.InfoMouseDownUp(link, mbLeft, {}, 0, 0);
    EXPECT_EQ(link->GetFont()->GetColor(), ~color);
    splash.InfoMouseDownUp(link, mbLeft, {}, 0, 0);
    EXPECT_EQ(link->GetFont()->GetColor(), color);
    shell::ClearRecorded();
    link->SetCaption(u"www.hersteller.example.org");
    splash.InfoClick(link);
    ASSERT_EQ(shell::Recorded().size(), 1u);
    EXPECT_EQ(shell::Recorded()[0].file, u"http://www.hersteller.example.org");

    struct Case {
        const char* ini;
        bool visible, active;
        int repetitions;
        TRect bounds;
    };
    // The order of the rows matters, because they share one dialog and later rows expect what the
    // first one set: bounds and 3 repetitions stay, even when the section is gone. The 9 of the
    // second row is not taken over, as its file is missing.
    const Case cases[] = {
        {"[Animate]\r\nFileName=Lauf.avi\r\nVisible=1\r\nActive=1\r\nRepetitions=3\r\nLeft=5\r\nTop=6\r\nWidth=40\r\n"
         "Height=30\r\n",
         true, true, 3, Bounds(5, 6, 40, 30)},
        // A missing file changes nothing else; no section hides and stops the animation.
        {"[Animate]\r\nFileName=Fehlt.avi\r\nVisible=1\r\nRepetitions=9\r\n", true, true, 3, Bounds(5, 6, 40, 30)},
        {"[Splash]\r\n", false, false, 3, Bounds(5, 6, 40, 30)},
    };
    for (const auto& c : cases) {
        folder.Write("Splash.ini", c.ini);
        // Disabled is a count, so it is compared with its value before the showing. ShowSplash
        // raises it and HideSplash must lower it by as much, or the hourglass would stay off after
        // the splash.
        const int disabled = BTL::AHourGlassCursor::Disabled();
        splash.ShowSplash();
        EXPECT_GT(BTL::AHourGlassCursor::Disabled(), disabled) << "no hourglass over the splash";
        EXPECT_EQ(splash.fAnimate->GetVisible(), c.visible) << c.ini;
        EXPECT_EQ(splash.fAnimate->GetActive(), c.active) << c.ini;
        EXPECT_EQ(splash.fAnimate->GetRepetitions(), c.repetitions) << c.ini;
        EXPECT_EQ(splash.fAnimate->BoundsRect(), c.bounds) << c.ini;
        // A click on the splash (no panel) closes it as OK.
        splash.SetModalResult(mrNone);
        // The result is set to mrNone beforehand because the previous row left mrOk, which would
        // satisfy the check without a click.
        splash.FormClick(&splash);
        EXPECT_EQ(splash.GetModalResult(), mrOk);
        splash.HideSplash();
        EXPECT_EQ(BTL::AHourGlassCursor::Disabled(), disabled);
    }
    // With the panel a click on the picture does nothing: OK closes the box.
    splash.fPanel->SetVisible(true);
    splash.SetModalResult(mrNone);
    splash.FormClick(&splash);
    EXPECT_EQ(splash.GetModalResult(), mrNone);
}

TEST(SplashDialog, ItsCreatorRegistersTheClassAndMakesTheFormOnFirstUse) {
    SplashFolder folder;
    TStringList classes;
    // The class has to be listed before CreateForm is called, so its registration does not wait
    // for the form.
    BTL::GetClasses(&classes);
    EXPECT_GE(classes.IndexOf(u"TSplashDLG"), 0);
    EXPECT_EQ(SplashDLG, nullptr);
    // CreateForm fills the global pointer SplashDLG and Free sets it back to null. The other tests
    // here use dialogs of their own on the stack, which leaves the pointer null until this point.
    gSplashDLG.CreateForm();
    ASSERT_NE(SplashDLG, nullptr);
    EXPECT_EQ(UnicodeString(SplashDLG->getTitle()), u"Prüfstand");
    EXPECT_EQ(SplashDLG->getBuildDate().Length(), 11);
    gSplashDLG.Free();
    EXPECT_EQ(SplashDLG, nullptr);
}

TEST(SplashDialog, TheScriptDriverNotesTheTextsOfTheSplash) {
    SplashFolder folder;
    folder.Picture(u"Splash.bmp", 100, 20);
    folder.Write("Splash.ini", "[Splash]\r\nLabel=Willkommen bei %0:s\r\n");
    ScriptScope script;
    std::ostringstream transcript;
    ui::SetTranscript(&transcript);
    TSplashDLG splash;
    splash.ShowSplash();
    splash.HideSplash();
    // The stream is a local variable, so it is detached before it goes out of scope; a pointer
    // left behind would outlive it.
    ui::SetTranscript(nullptr);
    EXPECT_NE(transcript.str().find("[window] TSplashDLG shown: Willkommen bei Prüfstand"), std::string::npos)
        << transcript.str();
    EXPECT_NE(transcript.str().find("[window] TSplashDLG hidden"), std::string::npos) << transcript.str();
}

}  // namespace
