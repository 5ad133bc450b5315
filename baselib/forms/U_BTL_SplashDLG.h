// The start-up splash and "about" box, its whole look read from Splash.ini in the product
// folder: a picture with a text on it, a rich text below, an optional animation and, shown as
// an about box, a bottom panel with OK between two web links. The rich text and the label are
// format patterns over four texts (title, an empty text, build date, the maker's line), checked
// by the platform's Format. File names in Splash.ini are plain names in the product folder: a
// value with a folder part or ".." is refused with an error that names it.
#pragma once

#include "baselib/forms/BTL_FormCreator.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Animate.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

class TSplashDLG : public TForm {
    ZENTA_CLASS(TSplashDLG, TForm)
public:
    explicit TSplashDLG(TComponent* owner = nullptr);
    ~TSplashDLG() override;

    TImage* fImage;
    TLabel* fLabel;
    TRichEdit* fRtf;
    TPanel* fPanel;
    TLabel* fL_HttpProducer;
    TLabel* fL_HttpVendor;
    TButton* fBtn_Ok;
    TAnimate* fAnimate;

    // Without the panel, shown without modality and painted at once.
    void ShowSplash();
    void HideSplash();
    // With the panel, shown modally.
    void Execute();
    void Prepare();
    void Complete();
    void PrepareShow();
    void PrepareAnimate();

    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FormClick(TObject* sender);
    void fRtfEnter(TObject* sender);
    void InfoClick(TObject* sender);
    void InfoMouseDownUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

    // The four format arguments, in their order.
    const AnsiString& getTitle() const { return title_; }
    const AnsiString& getBuildDate() const { return buildDate_; }
    const AnsiString& getMakerLine() const { return makerLine_; }

private:
    // A file named by a value of Splash.ini, relative to the product folder, in it or in a folder
    // below it. Empty for a name that could lead outside (absolute, UNC, with a drive or ".."):
    // the part it names is then hidden, as for a missing file.
    UnicodeString ProductFile(const UnicodeString& name) const;
    AnsiString productPath_;
    AnsiString iniFile_;
    AnsiString title_;
    AnsiString empty_;
    AnsiString buildDate_;
    AnsiString makerLine_;
    int hourGlassState_ = -1;
};

extern TSplashDLG* SplashDLG;
extern BTL::GAuto_FormCreator<TSplashDLG> gSplashDLG;
