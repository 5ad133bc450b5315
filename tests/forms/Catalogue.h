// A text catalogue with the library's keys, installed for the length of a test.
#pragma once

#include <fstream>

#include "platform/ids/IDS_PROC.h"
#include "support/TempFolder.h"

// Writes a small ids.ini into a temporary folder and starts the text catalogue from it; the
// destructor shuts the catalogue down. The folder is a member, so it outlives the destructor's
// body and is still there during Shutdown.
struct Catalogue {
    testing_support::TempFolder folder;
    Catalogue() {
        std::ofstream(folder / "ids.ini") << "[ids_BTL]\n"
                                             "kIDS_Wait=Einen Moment\n"
                                             "kIDS_WaitForData=Daten werden geladen\n"
                                             "kIDS_ProgBarCancel=Abbruch\n"
                                             "kIDS_ProgBarOk=Fertig\n"
                                             "kIDS_DbCBH_Ellipsis=Auswahl\n"
                                             "kIDS_DbCBH_Clear=Leeren\n"
                                             "kIDS_DbCBH_Open=Laden\n"
                                             "kIDS_DbCBH_Refresh=Aktualisieren\n";
        // The unnamed stream above is destroyed at the end of its statement, so the file is
        // flushed and closed before it is read here.
        ZRQ_IDS::Startup(u"C:\\ids.ini");
    }
    ~Catalogue() { ZRQ_IDS::Shutdown(); }
};
