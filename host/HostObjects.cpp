/*
 * Owns the host objects that add-in proxies stand for and hands out integer handles to them. A
 * NewLink function creates an object through AddObject; later calls pass the handle back, which is
 * looked up in one store until DelLink removes the object. Menu items, databases and user rights
 * carry state of their own here, while scripts, evaluation items and testers are plain objects
 * that can just be created and released. The rights live in a second table, which HasPrivilege
 * reads.
 */
#include "host/HostObjects.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <stdexcept>

#include "host/AddInSession.h"
#include "host/HostFunctions.h"
#include "host/HostLists.h"
#include "host/HostTransfers.h"
#include "host/HostQuery.h"

namespace host {
namespace {

// The store owns the objects. The next handle only ever grows, so the handle of a removed object
// is not given out again and a late call with it finds nothing.
struct Store {
    std::map<int, std::unique_ptr<HostObject>> objects;
    int next = 1;
};

// Kept for the whole process: the add-in releases its host objects during its own finalisation,
// which runs after this unit's statics would have been destroyed.
Store& TheStore() {
    static Store* s = new Store;
    return *s;
}

// Orders by group, then by right, as the map needs. The strings are compared as they are, so both
// sides have to be in upper case already.
struct RightKey {
    std::u16string group, right;
    bool operator<(const RightKey& o) const { return std::tie(group, right) < std::tie(o.group, o.right); }
};

std::map<RightKey, int>& Rights() {
    static auto* r = new std::map<RightKey, int>;
    return *r;
}

template <typename T>
int32_t NewLinkOf(intptr_t, void* proxy, const char* hostClass) {
    // T has to derive from HostObject. The proxy is only remembered, not owned, and the class name
    // is what LiveObjects and FirstObjectOf search by.
    auto obj = std::make_unique<T>();
    obj->hostClass = hostClass;
    obj->proxy = proxy;
    return AddObject(std::move(obj));
}

// Tells the add-in that the host dropped its half of a sub-item.
void DropMenuItem(int handle, bool tellAddIn) {
    MenuItem* item = FindObjectAs<MenuItem>(handle);
    if (!item) return;
    // Children and proxy are copied out because RemoveObject destroys the item. The item leaves
    // the store before the add-in is called, so a DelLink that comes back for the same handle
    // finds nothing and ends there.
    std::vector<int> children = item->children;
    void* proxy = item->proxy;
    RemoveObject(handle);
    for (int child : children) DropMenuItem(child, true);
    // The add-in is not told about an item it released itself. If it releases item 1 with children
    // 2 and 3, all three are removed, but DelObject is called for 2 and 3 alone. Without a session
    // nobody is told.
    if (tellAddIn && proxy) {
        if (AddInSession* s = AddInSession::Current()) {
            if (auto del = s->EntryAs<void (*)(void*)>("CMenuItem", "DelObject")) del(proxy);
        }
    }
}

// "CMenuItem"
int32_t MenuNewLink(intptr_t cookie, void* proxy) { return NewLinkOf<MenuItem>(cookie, proxy, "CMenuItem"); }
void MenuDelLink(intptr_t h) { DropMenuItem(static_cast<int>(h), false); }
// Throws for an unknown handle or one of another kind, so the setters below need no check.
MenuItem& Item(intptr_t h) {
    MenuItem* m = FindObjectAs<MenuItem>(static_cast<int>(h));
    if (!m) throw std::runtime_error("no menu item with handle " + std::to_string(h));
    return *m;
}
void MenuInsertIn(intptr_t h, intptr_t menu, intptr_t position) {
    Item(h).menu = static_cast<int>(menu);
    Item(h).position = static_cast<int>(position);
}
// Links both ways: DropMenuItem follows the children downwards, and a parent other than 0 keeps an
// item out of MenuItemsOf and HostMenus.
void MenuAdd(intptr_t h, intptr_t child) {
    Item(h).children.push_back(static_cast<int>(child));
    Item(child).parent = static_cast<int>(h);
}
void* MenuGetMenuItem(intptr_t) { return nullptr; }
int32_t MenuGetOwner(intptr_t) { return 0; }  // items belong to no component of the host
void MenuSetCommand(intptr_t h, intptr_t command) { Item(h).command = static_cast<int>(command); }
void MenuSetCaption(intptr_t h, const char16_t* caption) { Item(h).caption = UnicodeString(caption); }
// Only the low byte decides: 0x0100 counts as false, 0x0101 as true.
void MenuSetEnabled(intptr_t h, intptr_t enabled) { Item(h).enabled = (enabled & 0xFF) != 0; }
int32_t MenuGetCommand(intptr_t h) { return Item(h).command; }

// "CUserRights"
int32_t RightsNewLink(intptr_t cookie, void* proxy) { return NewLinkOf<HostObject>(cookie, proxy, "CUserRights"); }
void PlainDelLink(intptr_t h) { RemoveObject(static_cast<int>(h)); }
// A grant covers its own level and those below it: a grant of 6 satisfies 0 to 6. A right that was
// not granted is refused even at level 0. The last argument is ignored.
int32_t HasPrivilege(intptr_t, const UnicodeString* group, const UnicodeString* right, intptr_t level, intptr_t) {
    if (!group || !right) return 0;
    auto it = Rights().find({group->UpperCase().str(), right->UpperCase().str()});
    return it != Rights().end() && it->second >= level ? 1 : 0;
}

// "CScript", "CEvalItems"
int32_t ScriptNewLink(intptr_t cookie, void* proxy) { return NewLinkOf<HostObject>(cookie, proxy, "CScript"); }
int32_t EvalNewLink(intptr_t cookie, void* proxy) { return NewLinkOf<HostObject>(cookie, proxy, "CEvalItems"); }

// "CM_PwrInstTester", released through "AObject"
int32_t TesterNewLink(intptr_t cookie, void* proxy) { return NewLinkOf<HostObject>(cookie, proxy, "CM_PwrInstTester"); }

// "CDatabase", "ADatabase"
int32_t DatabaseNewLink(intptr_t cookie, void* proxy) { return NewLinkOf<Database>(cookie, proxy, "CDatabase"); }
Database& Db(intptr_t h) {
    Database* d = FindObjectAs<Database>(static_cast<int>(h));
    if (!d) throw std::runtime_error("no database with handle " + std::to_string(h));
    return *d;
}
// Sets the flag and counts the call; no statement is run on a database here. The flag has no
// depth, so one Rollback clears it after two starts.
void StartTransaction(intptr_t h) {
    Db(h).inTransaction = true;
    ++Db(h).transactionsStarted;
}
int32_t GetInTransaction(intptr_t h) { return Db(h).inTransaction ? 1 : 0; }
void Rollback(intptr_t h) {
    Db(h).inTransaction = false;
    ++Db(h).rollbacks;
}

}  // namespace

int AddObject(std::unique_ptr<HostObject> object) {
    Store& s = TheStore();
    int h = s.next++;
    s.objects.emplace(h, std::move(object));
    return h;
}

// The pointer stays valid until the object is removed; adding others does not move it.
HostObject* FindObject(int handle) {
    auto& o = TheStore().objects;
    auto it = o.find(handle);
    return it == o.end() ? nullptr : it->second.get();
}

// Destroys the object, so pointers to it end here. An unknown handle is ignored.
void RemoveObject(int handle) { TheStore().objects.erase(handle); }

size_t LiveObjects(const std::string& hostClass) {
    size_t n = 0;
    for (const auto& [h, o] : TheStore().objects)
        if (o->hostClass == hostClass) ++n;
    return n;
}

// The store is ordered by handle, so this is the oldest live object of the class.
int FirstObjectOf(const std::string& hostClass) {
    for (const auto& [h, o] : TheStore().objects)
        if (o->hostClass == hostClass) return h;
    return 0;
}

std::vector<int> MenuItemsOf(int hostMenu) {
    std::vector<std::pair<int, int>> found;
    for (const auto& [h, o] : TheStore().objects) {
        auto* m = dynamic_cast<MenuItem*>(o.get());
        // Pairs sort by position, then by handle, so items that share a position keep the order of
        // their creation. Handles 5, 6, 7 at positions 2, 1, 1 come out as 6, 7, 5.
        if (m && m->menu == hostMenu && m->parent == 0) found.emplace_back(m->position, h);
    }
    std::sort(found.begin(), found.end());
    std::vector<int> r;
    for (auto& p : found) r.push_back(p.second);
    return r;
}

// Each menu number appears once, in ascending order; 0 means not inserted and is left out.
std::vector<int> HostMenus() {
    std::vector<int> menus;
    for (const auto& [h, o] : TheStore().objects) {
        auto* m = dynamic_cast<MenuItem*>(o.get());
        if (m && m->menu != 0 && m->parent == 0 && std::find(menus.begin(), menus.end(), m->menu) == menus.end())
            menus.push_back(m->menu);
    }
    std::sort(menus.begin(), menus.end());
    return menus;
}

// Upper case here and in HasPrivilege makes the names independent of case. A later grant replaces
// the level, even with a lower one.
void GrantRight(const UnicodeString& group, const UnicodeString& right, int level) {
    Rights()[{group.UpperCase().str(), right.UpperCase().str()}] = level;
}

void ClearRights() { Rights().clear(); }

void GrantDefaultRights() {
    // What the import and the exports ask for.
    GrantRight(u"GLOBAL", u"DB", 6);
    // Level 0 is still a grant: a request at level 0 succeeds, one at level 1 does not.
    GrantRight(u"GLOBAL", u"EIS_TESTING", 0);
}

void LoadRightsFile(const std::string& hostPath) {
    // Checked apart because a stream may open a folder without an error on some platforms, and it
    // would then read like an empty file.
    std::error_code error;
    if (std::filesystem::is_directory(hostPath, error))
        throw std::runtime_error("the rights file " + hostPath + " is a folder");
    std::ifstream in(hostPath);
    if (!in) throw std::runtime_error("cannot read the rights file " + hostPath);
    // Old rights are dropped only once the file is open. A bad line further down throws with the
    // lines before it already granted.
    ClearRights();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string group, right, level, extra;
        // A line that is blank, or blank once its comment is cut, is skipped.
        if (!(words >> group)) continue;
        // Exactly three words are accepted: "GLOBAL DB 6 # note" passes, "GLOBAL DB" and "GLOBAL
        // DB 6 7" do not.
        if (!(words >> right >> level) || (words >> extra))
            throw std::runtime_error(hostPath + ":" + std::to_string(number) + ": expected GROUP RIGHT LEVEL");
        // Text that is no number becomes -1, so a negative level is refused with the same message.
        int lv = UnicodeString::FromUtf8(level).ToIntDef(-1);
        if (lv < 0)
            throw std::runtime_error(hostPath + ":" + std::to_string(number) + ": the level is not a number");
        GrantRight(UnicodeString::FromUtf8(group), UnicodeString::FromUtf8(right), lv);
    }
}

// Some classes are created under one name and released under another: "CDatabase" through
// "ADatabase", and the tester through "AObject".
void RegisterObjectMethods() {
    RegisterQueryMethods();
    RegisterListMethods();
    RegisterTransferMethods();
    RegisterFunction("CMenuItem", "NewLink", AsFunction(&MenuNewLink));
    RegisterFunction("CMenuItem", "DelLink", AsFunction(&MenuDelLink));
    RegisterFunction("CMenuItem", "InsertIn", AsFunction(&MenuInsertIn));
    RegisterFunction("CMenuItem", "Add", AsFunction(&MenuAdd));
    RegisterFunction("CMenuItem", "GetMenuItem", AsFunction(&MenuGetMenuItem));
    RegisterFunction("CMenuItem", "GetOwner", AsFunction(&MenuGetOwner));
    RegisterFunction("CMenuItem", "SetCommand", AsFunction(&MenuSetCommand));
    RegisterFunction("CMenuItem", "SetCaption", AsFunction(&MenuSetCaption));
    RegisterFunction("CMenuItem", "SetEnabled", AsFunction(&MenuSetEnabled));
    RegisterFunction("CMenuItem", "GetCommand", AsFunction(&MenuGetCommand));
    RegisterFunction("CUserRights", "NewLink", AsFunction(&RightsNewLink));
    RegisterFunction("CUserRights", "DelLink", AsFunction(&PlainDelLink));
    RegisterFunction("CUserRights", "HasPrivilege", AsFunction(&HasPrivilege));
    RegisterFunction("CScript", "NewLink", AsFunction(&ScriptNewLink));
    RegisterFunction("CScript", "DelLink", AsFunction(&PlainDelLink));
    RegisterFunction("CEvalItems", "NewLink", AsFunction(&EvalNewLink));
    RegisterFunction("CEvalItems", "DelLink", AsFunction(&PlainDelLink));
    RegisterFunction("CM_PwrInstTester", "NewLink", AsFunction(&TesterNewLink));
    RegisterFunction("AObject", "DelLink", AsFunction(&PlainDelLink));
    RegisterFunction("CDatabase", "NewLink", AsFunction(&DatabaseNewLink));
    RegisterFunction("ADatabase", "DelLink", AsFunction(&PlainDelLink));
    RegisterFunction("ADatabase", "StartTransaction", AsFunction(&StartTransaction));
    RegisterFunction("ADatabase", "GetInTransaction", AsFunction(&GetInTransaction));
    RegisterFunction("ADatabase", "Rollback", AsFunction(&Rollback));
}

}  // namespace host
