// The host's own objects that add-in proxies stand for, by handle.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace host {

struct HostObject {
    virtual ~HostObject() = default;
    std::string hostClass;
    void* proxy = nullptr;  // the add-in-side object the host names in entry calls
};

struct MenuItem : HostObject {
    int command = 0;
    UnicodeString caption;
    bool enabled = true;
    int parent = 0;  // handle of the item it was added to
    int menu = 0;    // host menu number it was inserted into
    int position = 0;
    std::vector<int> children;
};

struct Database : HostObject {
    bool inTransaction = false;
    int transactionsStarted = 0;
    int rollbacks = 0;
};

// Handles start at 1; 0 is "no object".
int AddObject(std::unique_ptr<HostObject> object);
HostObject* FindObject(int handle);
template <typename T>
T* FindObjectAs(int handle) {
    return dynamic_cast<T*>(FindObject(handle));
}
void RemoveObject(int handle);
size_t LiveObjects(const std::string& hostClass);
// The first live object of the class, 0 when there is none.
int FirstObjectOf(const std::string& hostClass);

// The host's menus: top-level items of each host menu number, by position.
std::vector<int> MenuItemsOf(int hostMenu);
std::vector<int> HostMenus();

// Rights of the logged-in user: group, right, highest level granted.
void GrantRight(const UnicodeString& group, const UnicodeString& right, int level);
void ClearRights();
// Reads "GROUP RIGHT LEVEL" lines ('#' starts a comment); raises std::runtime_error with the line.
void LoadRightsFile(const std::string& hostPath);
void GrantDefaultRights();

// NewLink/DelLink and the methods of "CMenuItem", "CUserRights", "CScript", "ADatabase",
// "CDatabase", "CEvalItems", the list dialogs, and the host half of installation-tester modules.
void RegisterObjectMethods();

}  // namespace host
