// Light and dark master styles over the system's own VCL style for the icon tests (every test
// ends under the first light one), and the module of the icon resources.
#pragma once

#include <gtest/gtest.h>

#include "baselib/forms/BTL_Icons.h"
#include "baselib/system/Vs_utilities.h"
#include "platform/win/Kernel32.h"

class IconStyles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        VclStyles::RegisterMasterStyle(u"Icons Light", u"Windows", u"VCLStyle", VclStyles::Light);
        VclStyles::RegisterMasterStyle(u"Icons Light Too", u"Windows", u"VCLStyle", VclStyles::Light);
        VclStyles::RegisterMasterStyle(u"Icons Dark", u"Windows", u"VCLStyle", VclStyles::Dark);
        VclStyles::SetMasterStyle(u"Icons Light");
    }
    void TearDown() override { VclStyles::SetMasterStyle(u"Icons Light"); }
    static void Style(const char16_t* name) { ASSERT_TRUE(VclStyles::SetMasterStyle(name)) << "style registered"; }
};

// The library's module, which carries the icon resources.
inline HINSTANCE LibraryModule() { return ModuleOfAddress(reinterpret_cast<const void*>(&BTL::GetIconStem)); }
