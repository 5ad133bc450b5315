// A serial device that the user may not read and write: the import says which right is missing
// and which group gives it, not that another program holds the port or that the instrument is
// switched off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "HostRun.h"

using namespace importe2e;

namespace {

// The whole folder to the user nobody, so that the host can run as that user.
void GiveToNobody(const std::string& folder) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
}

// The add-in's settings file, wherever the product keeps it; empty when there is none yet.
std::string SettingsFile(const std::string& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename() == "AddIn_VARN_ZENTA.ini") return entry.path().string();
    return std::string();
}

TEST_F(InstrumentImport, APortTheUserMayNotUseNamesTheMissingRight) {
    // The simulator's line belongs to root (mode 620, group tty); the host runs as nobody.
    StartInstrument("xml", ReadAll(std::string(ZENTA_SOURCE_DIR) + "/data/samples/dataset-small.xml"));
    launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

    // The search tries COM9 and cannot open it.
    GiveToNobody(tmp.path());
    HostResult r = Import(FromInstrument() + ", " + Box("dialout"));
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("Die Schnittstellen COM9 konnten nicht geöffnet werden"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("eingeschaltet"), std::string::npos) << r.out;
    EXPECT_EQ(Written(), "");

    // The same port configured.
    const std::string settings = SettingsFile(tmp.path());
    ASSERT_FALSE(settings.empty());
    std::string text = ReadAll(settings);
    const size_t section = text.find("[COMMUNICATION]");
    ASSERT_NE(section, std::string::npos) << text;
    text = Replaced(text, "Used port=-1", "Used port=8");
    ASSERT_NE(text.find("Used port=8"), std::string::npos) << text;
    WriteAll(settings, text);
    GiveToNobody(tmp.path());
    r = Import(FromInstrument() + ", " + Box("dialout"));
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("Die eingestellte Schnittstelle kann nicht verwendet werden. Ihnen fehlt das Recht"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("belegt"), std::string::npos) << r.out;
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(ReadAll(tmp / "sim.log").find("RX "), std::string::npos) << "nothing reached the instrument";
}

}  // namespace
