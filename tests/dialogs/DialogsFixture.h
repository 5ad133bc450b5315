// The add-in bound to the emulator, initialised, with a pseudo-terminal registered as COM3 of a
// USB serial driver and no other serial ports.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include "addin/VARN_M_CAddIn.h"
#include "addin/VARN_M_IniFile.h"
#include "host/AddInHostFixture.h"
#include "host/HostDatabase.h"
#include "host/RecordObjects.h"
#include "platform/ui/ScriptDriver.h"

class DialogsFixture : public AddInHostFixture {
protected:
    static void SetUpTestSuite() {
        // The record objects are known to the host before the add-in binds.
        host::RegisterRecordObjectMethods();
        AddInHostFixture::SetUpTestSuite();
    }
    void SetUp() override {
        AddInHostFixture::SetUp();
        host::db::Open(":memory:");
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        ptyName_ = ptsname(master_);
        setenv("ZENTA_SERIAL_SCAN", "0", 1);
        setenv("ZENTA_SERIAL_MAP", (*tmp / "no-serial-map").c_str(), 1);
        setenv("ZENTA_SERIAL_PORTS", ("COM3=" + ptyName_ + ",USBSER000").c_str(), 1);
        auto init = session->EntryAs<void (*)(void*)>("AAddIn", "Init");
        ASSERT_NE(init, nullptr);
        init(session->AddInObject());
    }
    void TearDown() override {
        unsetenv("ZENTA_SERIAL_PORTS");
        unsetenv("ZENTA_SERIAL_MAP");
        unsetenv("ZENTA_SERIAL_SCAN");
        ui::Install(nullptr);
        close(master_);
        host::ReleaseRecordObjects();
        host::db::Close();
        AddInHostFixture::TearDown();
    }
    // Installs the script; Finish reports what it did not meet.
    ui::ScriptDriver& Script() {
        auto script = std::make_unique<ui::ScriptDriver>();
        driver_ = script.get();
        ui::Install(std::move(script));
        return *driver_;
    }
    void Finish() {
        ASSERT_NE(driver_, nullptr);
        for (const auto& f : driver_->Failures()) ADD_FAILURE() << f;
        ui::Install(nullptr);
        driver_ = nullptr;
    }
    static UnicodeString IniName() { return VARN_M::CAddIn::Instance()->GetIniFileName(); }
    // Opens the settings dialog as the host does, through the message by name.
    void SendOptions() {
        auto send = session->EntryAs<int32_t (*)(void*, intptr_t, const UnicodeString*, intptr_t)>("AAddIn", "OnReceiveFrom");
        UnicodeString options = u"Options";
        EXPECT_EQ(send(session->AddInObject(), 0, &options, 0), 1);
    }

    int master_ = -1;
    std::string ptyName_;
    ui::ScriptDriver* driver_ = nullptr;
};
