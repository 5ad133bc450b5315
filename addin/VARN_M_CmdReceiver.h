// The add-in's entries in the host's menus and the commands they send.
#pragma once

#include "addin/AW_MenuItem.h"

namespace VARN_M {

class CCmdReceiver : public AW::ACommandReceiver {
public:
    CCmdReceiver() = default;
    ~CCmdReceiver();
    CCmdReceiver(const CCmdReceiver&) = delete;
    CCmdReceiver& operator=(const CCmdReceiver&) = delete;

    // Puts the entries into the host menus 2, 5, 20 and 36; once, at initialisation.
    void BuildMenus();
    // The import and export entries follow the user's rights: enabled only for one who may run them.
    void EnableByRights(bool mayImport, bool mayExport);
    // Commands 200 to 205; every other number does nothing.
    void Execute(int command) override;

private:
    // The documents' entries are enabled when their documents exist: set when the menus are
    // made, and again whenever a top-level entry is opened (command 200).
    void EnableDocuments();

    AW::CMenuItem* info_[3] = {nullptr, nullptr, nullptr};    // 200, in menus 2, 20, 36
    AW::CMenuItem* hints_[3] = {nullptr, nullptr, nullptr};   // 202 below each
    AW::CMenuItem* manual_[3] = {nullptr, nullptr, nullptr};  // 203
    AW::CMenuItem* help_[3] = {nullptr, nullptr, nullptr};    // 204
    AW::CMenuItem* about_[3] = {nullptr, nullptr, nullptr};   // 201
    AW::CMenuItem* settings_[2] = {nullptr, nullptr};         // 205, in menus 2, 36
    AW::CMenuItem* import_ = nullptr;                         // 206
    AW::CMenuItem* export_ = nullptr;                         // 207
    AW::CMenuItem* machineExport_ = nullptr;                  // 209
};

}  // namespace VARN_M
