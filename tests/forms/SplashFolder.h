// A product folder of its own for the splash dialog: drive C: is a fresh folder, the program
// sits in C:\Prod\EXE, so the product folder is C:\Prod\ProgramData\Product\. Files are written
// there by name; the application's title is set for the length of the test.
#pragma once

#include <fstream>
#include <string>

#include "baselib/config/Btl_paths.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Forms.h"
#include "support/TempFolder.h"

struct SplashFolder {
    testing_support::TempFolder drive;
    UnicodeString savedTitle;
    SplashFolder() {
        ForceDirectories(u"C:\\Prod\\EXE");
        ForceDirectories(u"C:\\Prod\\ProgramData\\Product");
        BTL::SetApplicationPathForTests(u"C:\\Prod\\EXE");
        BTL::ResetPathCaches();
        savedTitle = Application->GetTitle();
        Application->SetTitle(u"Prüfstand");
    }
    ~SplashFolder() {
        Application->SetTitle(savedTitle);
        BTL::SetApplicationPathForTests(u"");
        BTL::ResetPathCaches();
    }
    std::string Host(const std::string& name) const { return drive / ("Prod/ProgramData/Product/" + name); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Host(name), std::ios::binary) << text;
    }
    // A bitmap file of that size, filled with the colour.
    void Picture(const char16_t* name, int width, int height, TColor color = clNavy) const {
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        bitmap.Canvas()->Brush()->SetColor(color);
        bitmap.Canvas()->FillRect(TRect{0, 0, width, height});
        bitmap.SaveToFile(UnicodeString(u"C:\\Prod\\ProgramData\\Product\\") + UnicodeString(name));
    }
};
