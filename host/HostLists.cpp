// The host's list dialogs: a list over one table of the host database, walked row by row, its
// fields read and written by name, a row chosen in the host's selection dialog (a modal form
// that the UI driver answers), and the duplication of the current facility's tree.
#include "host/HostLists.h"

#include <map>
#include <set>
#include <stdexcept>

#include "host/HostDatabase.h"
#include "host/HostFunctions.h"
#include "host/HostObjects.h"
#include "host/HostSchema.h"
#include "platform/ui/UiDriver.h"
#include "platform/vcl/Exceptions.h"

namespace host {
namespace {

// The ids are a snapshot of the table's keys taken by Reload; field values are read from the
// database when asked for. The row runs from 0 to ids.size(), and ids.size() itself means past the
// end, with no current row.
struct List : HostObject {
    int cls = 0;  // the table's class; 0 for a table dialog the emulator has no table for
    std::vector<int64_t> ids;
    size_t row = 0;
};

// The tables of the host's table dialogs by number, as the add-in names them.
int ClassOfTableDialog(int dialog) {
    // Dialog 32 yields the class that FacilityNewLink sets, so DupCurTree accepts such a list too.
    // An unlisted number yields 0, and with it a list that has no rows.
    switch (dialog) {
        case 10: return 130;  // employees
        case 32: return 244;  // facilities
        default: return 0;
    }
}

// Null both for class 0 and for a class without a table; the callers then treat the list as empty
// or do nothing.
const schema::Class* TableOf(const List& l) {
    const schema::Class* c = l.cls ? schema::ClassOf(l.cls) : nullptr;
    return c && c->table ? c : nullptr;
}

// The old ids go before the checks, so a list without a table, or with no database open, ends up
// empty instead of keeping stale rows.
void Reload(List& l) {
    l.ids.clear();
    const schema::Class* c = TableOf(l);
    if (!c || !db::IsOpen()) return;
    db::Statement s("SELECT " + db::Quote(c->key) + " FROM " + db::Quote(c->table) + " ORDER BY 1");
    while (s.Step()) l.ids.push_back(s.ColumnInt(0));
    // The position is kept, not the id it stood on. With ids 5, 7, 9 and row 2, the loss of 5
    // leaves two ids, and row 2 is then the end.
    if (l.row > l.ids.size()) l.row = l.ids.size();
}

// Throws for a handle that is unknown or belongs to another kind of object, so the methods below
// can use the reference without a check.
List& ListOf(intptr_t handle) {
    List* l = FindObjectAs<List>(static_cast<int>(handle));
    if (!l) throw Exception(u"the host has no list of this handle");
    return *l;
}

int32_t NewList(void* proxy, const char* hostClass, int cls) {
    auto l = std::make_unique<List>();
    l->hostClass = hostClass;
    l->proxy = proxy;
    l->cls = cls;
    // Taken before the move: the store takes over the pointer, but the object stays at its
    // address, so the reference is still good for Reload.
    List& list = *l;
    int handle = AddObject(std::move(l));
    Reload(list);
    return handle;
}

// Starts without a table; SetTableDialog gives the list one later.
int32_t ListNewLink(intptr_t, void* proxy) { return NewList(proxy, "CLST", 0); }
int32_t BaseNewLink(intptr_t, void* proxy) { return NewList(proxy, "ALST_Base", 0); }
int32_t FacilityNewLink(intptr_t, void* proxy) { return NewList(proxy, "CLST_EI_Facility", 244); }
int32_t CustomerNewLink(intptr_t, void* proxy) { return NewList(proxy, "CLST_Customer", 1); }
// No table of the emulator stands for this dialog: its list is empty. (The reports' list of the
// installation test is that command's own.)
int32_t InventoryNewLink(intptr_t, void* proxy) { return NewList(proxy, "CLST_Inventory", 0); }

void ListDelLink(intptr_t handle) { RemoveObject(static_cast<int>(handle)); }

// The row returns to 0 because an index into the old table means nothing in the new one.
void SetTableDialog(intptr_t handle, intptr_t dialog) {
    List& l = ListOf(handle);
    l.cls = ClassOfTableDialog(static_cast<int>(dialog));
    l.row = 0;
    Reload(l);
}

// An empty list or one past its end gives 0, so 0 stands for "no row" to the caller.
int64_t GetCurrID(intptr_t handle) {
    List& l = ListOf(handle);
    return l.row < l.ids.size() ? l.ids[l.row] : 0;
}
int32_t Eof(intptr_t handle) {
    List& l = ListOf(handle);
    return l.row >= l.ids.size() ? 1 : 0;
}
void First(intptr_t handle) { ListOf(handle).row = 0; }
void Next(intptr_t handle) {
    List& l = ListOf(handle);
    // Stops at ids.size(), so further calls past the end change nothing and Eof stays 1.
    if (l.row < l.ids.size()) ++l.row;
}
void Refresh(intptr_t handle) { Reload(ListOf(handle)); }
// The host's data set is a form of the host's own; the emulator has none to give.
void* GetDataSet(intptr_t) { return nullptr; }

// A field of the current row by its column name; only the table's own columns are named.
std::string ColumnOf(const schema::Class& c, const UnicodeString& field) {
    // The name becomes part of the SQL text, where a column cannot be a bound parameter, so it has
    // to match a column of the schema exactly, case included.
    const std::string name = field.ToUtf8();
    for (int i = 0; i < c.fieldCount; ++i)
        if (name == c.fields[i].name) return name;
    throw Exception(UnicodeString::FromUtf8("the list of " + std::string(c.table) + " has no field " + name));
}

// The result is emptied first, so each early return leaves an empty string. An unknown field
// throws only when there is a current row, as the row is checked before the name.
void GetStringValueOf(UnicodeString* out, intptr_t handle, const UnicodeString* field) {
    *out = UnicodeString();
    List& l = ListOf(handle);
    const schema::Class* c = TableOf(l);
    if (!c || !field || l.row >= l.ids.size()) return;
    db::Statement s("SELECT " + db::Quote(ColumnOf(*c, *field)) + " FROM " + db::Quote(c->table) + " WHERE " +
                    db::Quote(c->key) + " = ?");
    s.BindInt(1, l.ids[l.row]);
    if (!s.Step()) return;
    db::Cell v = s.Column(0);
    // An integer 42 becomes "42"; a cell that is neither text nor integer, such as a null, leaves
    // the result empty.
    if (v.type == db::Cell::Text) *out = UnicodeString::FromUtf8(v.s);
    if (v.type == db::Cell::Integer) *out = UnicodeString::FromUtf8(std::to_string(v.i));
}

void SetStringValueOf(intptr_t handle, const UnicodeString* field, const UnicodeString* value) {
    List& l = ListOf(handle);
    const schema::Class* c = TableOf(l);
    // Writing without a table, a field or a current row is ignored silently.
    if (!c || !field || l.row >= l.ids.size()) return;
    db::Statement s("UPDATE " + db::Quote(c->table) + " SET " + db::Quote(ColumnOf(*c, *field)) + " = ? WHERE " +
                    db::Quote(c->key) + " = ?");
    // The value is bound as text whatever the column holds, and a null pointer is written as an
    // empty text, not as a database null.
    s.BindText(1, value ? value->ToUtf8() : std::string()).BindInt(2, l.ids[l.row]);
    s.Step();
}

// The host's selection dialog: the rows by id and designation; the user chooses one ("choose"
// "List" with the id or the designation) and presses OK, or closes it with Cancel.
class SelectionForm : public ui::ModalForm {
public:
    // Reads the designations once, while the form is built. The form keeps a reference to the
    // list, so the list has to outlive it and its ids must stay unchanged while it is open.
    // Without a table the caption and the designations stay empty.
    SelectionForm(const List& list, const schema::Class* table) : list_(list) {
        caption_ = UnicodeString::FromUtf8(table ? table->table : "");
        std::string designation;
        for (int i = 0; table && i < table->fieldCount; ++i) {
            const std::string name = table->fields[i].name;
            // The first of these names in the schema's field order wins, not the order in which
            // they are compared here.
            if (name == "F_DSGN" || name == "F_ACRONYM" || name == "F_NAME") {
                designation = name;
                break;
            }
        }
        for (int64_t id : list.ids) {
            std::string text;
            if (!designation.empty()) {
                db::Statement s("SELECT " + db::Quote(designation) + " FROM " + db::Quote(table->table) + " WHERE " +
                                db::Quote(table->key) + " = ?");
                s.BindInt(1, id);
                if (s.Step() && s.Column(0).type == db::Cell::Text) text = s.Column(0).s;
            }
            // Added even when empty, because names_[i] has to belong to ids[i].
            names_.push_back(UnicodeString::FromUtf8(text));
        }
    }
    UnicodeString FormClassName() const override { return u"THostSelectList"; }
    UnicodeString FormCaption() const override { return caption_; }
    // A row has to be chosen before OK is pressed; otherwise the action throws and result_ stays
    // 0. Cancel needs no choice. A control or verb not handled here throws as well.
    void Apply(const ui::FormAction& a) override {
        if (a.verb == "press" && (a.control == u"OK" || a.control == u"Cancel")) {
            if (a.control == u"OK" && chosen_ < 0) throw std::runtime_error("no row is chosen");
            result_ = a.control == u"OK" ? IDOK : IDCANCEL;
            return;
        }
        if (a.verb == "choose" && a.control == u"List") {
            // The first match in id order wins. If row 3 is named "12" and another row has the id
            // 12, the value "12" picks row 3; of two rows with the same designation, the lower id
            // is taken.
            for (size_t i = 0; i < list_.ids.size(); ++i)
                if (a.value == names_[i] || a.value.ToUtf8() == std::to_string(list_.ids[i])) {
                    chosen_ = static_cast<int>(i);
                    return;
                }
            throw std::runtime_error("the list has no row " + a.value.ToUtf8());
        }
        throw std::runtime_error("the selection list has no control " + a.control.ToUtf8() + " to " + a.verb);
    }
    // Stays 0 until OK or Cancel is pressed.
    int PendingResult() const override { return result_; }
    // Nobody there to choose: nothing is chosen.
    int DefaultResult() override { return IDCANCEL; }
    std::vector<UnicodeString> Describe() const override {
        std::vector<UnicodeString> lines{u"== " + caption_ + u" (THostSelectList) =="};
        for (size_t i = 0; i < list_.ids.size(); ++i)
            lines.push_back(u"  List: " + UnicodeString::FromUtf8(std::to_string(list_.ids[i])) + u" " + names_[i]);
        return lines;
    }
    // The id of the chosen row, not its index; 0 while nothing is chosen.
    int64_t Chosen() const { return chosen_ >= 0 ? list_.ids[static_cast<size_t>(chosen_)] : 0; }

private:
    const List& list_;
    UnicodeString caption_;
    std::vector<UnicodeString> names_;
    int chosen_ = -1;
    int result_ = 0;
};

// Reloads before the form is built, since the form takes its rows from the ids. The choice is only
// returned: the list's own current row does not move to it. Any result other than OK gives 0.
int64_t ExecuteSelectLST(intptr_t handle) {
    List& l = ListOf(handle);
    Reload(l);
    SelectionForm form(l, TableOf(l));
    return ui::Current().ShowModal(form) == IDOK ? form.Chosen() : 0;
}

// The facility's next tree number from its counter, free among the trees.
std::string NewTreeNumber(int64_t facilityId, int64_t counter) {
    // Starts above both the stored last number and the facility's counter. With a last number of 7
    // and a counter of 9, 10 is tried first; if a tree has that number, 11 follows, and the one
    // found free is stored as the new last number.
    int64_t n = std::max(db::LastNumber("PART", facilityId, 0), counter);
    for (int tries = 0; tries < 100000; ++tries) {
        ++n;
        // Looks through the trees of all facilities, not just this one, and compares the number as
        // text.
        db::Statement s("SELECT 1 FROM \"EI_FacilityTree\" WHERE \"F_NO\" = ?");
        s.BindText(1, std::to_string(n));
        if (s.Step()) continue;
        db::SetLastNumber("PART", facilityId, 0, n);
        return std::to_string(n);
    }
    throw Exception(u"no free tree number found");
}

// Copies the rows of every tree part of one tree into another: new ids, and the references
// between the copied parts turned to the copies.
void CopyTreeParts(int64_t from, int64_t to) {
    // Any class with a tree id column counts as a tree part, so a new table of that kind in the
    // schema is copied without a change here.
    std::vector<const schema::Class*> parts;
    for (int no = 0; no < schema::kClassCount; ++no) {
        const schema::Class* c = schema::ClassOf(no);
        if (!c || !c->table || no == 255) continue;  // a test report stays with the old tree
        for (int i = 0; i < c->fieldCount; ++i)
            if (std::string(c->fields[i].name) == "K_FACILITY_TREE_ID") parts.push_back(c);
    }
    struct Copy {
        const schema::Class* cls;
        std::vector<std::string> columns;
        std::vector<db::Cell> values;
    };
    // Two passes: all rows are read and given new ids before the first insert, because a part may
    // refer to one that is read after it.
    std::vector<Copy> copies;
    // Keyed by class number and old id together, so that equal ids in two tables are not mixed up.
    std::map<std::pair<int, int64_t>, int64_t> newIds;
    for (const schema::Class* c : parts) {
        // Takes the columns as the database returns them, so a column that the schema does not
        // list is copied too.
        db::Statement s("SELECT * FROM " + db::Quote(c->table) + " WHERE \"K_FACILITY_TREE_ID\" = ?");
        s.BindInt(1, from);
        while (s.Step()) {
            Copy copy{c, {}, {}};
            for (int i = 0; i < s.ColumnCount(); ++i) {
                copy.columns.push_back(s.ColumnName(i));
                copy.values.push_back(s.Column(i));
            }
            for (size_t i = 0; i < copy.columns.size(); ++i)
                if (copy.columns[i] == c->key) {
                    // Ids are drawn for all copies before any is inserted, so this relies on
                    // NextId not giving the same id twice in between.
                    const int64_t id = db::NextId(*c);
                    newIds[{c->no, copy.values[i].i}] = id;
                    copy.values[i] = db::Cell::OfInt(id);
                }
            copies.push_back(std::move(copy));
        }
    }
    for (Copy& copy : copies) {
        // Finds a cell of this copy by column name. A null name gives null, which lets the caller
        // pass a reference's class column unchecked.
        auto column = [&](const char* name) -> db::Cell* {
            for (size_t i = 0; i < copy.columns.size(); ++i)
                if (name && copy.columns[i] == name) return &copy.values[i];
            return nullptr;
        };
        if (db::Cell* tree = column("K_FACILITY_TREE_ID")) *tree = db::Cell::OfInt(to);
        for (int r = 0; r < copy.cls->refCount; ++r) {
            const schema::Ref& ref = copy.cls->refs[r];
            // List references are skipped, as are columns the row lacks and keys that are not
            // integers, such as nulls.
            db::Cell* key = ref.list ? nullptr : column(ref.column);
            if (!key || key->type != db::Cell::Integer) continue;
            // The schema names the target class unless the row names it in a column of its own:
            // with a key of 12 and a class column of 130, the lookup is for {130, 12}.
            int target = ref.target;
            if (db::Cell* cls = column(ref.classColumn); cls && cls->type == db::Cell::Integer)
                target = static_cast<int>(cls->i);
            auto found = newIds.find({target, key->i});
            // A key that is not among the copied rows keeps its value, so the copy refers to the
            // same outside row as the original.
            if (found != newIds.end()) *key = db::Cell::OfInt(found->second);
        }
        std::string names, marks;
        // Builds both lists in column order; three columns give the marks "?, ?, ?". Bind
        // positions start at 1, hence the i + 1 below.
        for (size_t i = 0; i < copy.columns.size(); ++i) {
            names += (i ? ", " : "") + db::Quote(copy.columns[i]);
            marks += i ? ", ?" : "?";
        }
        db::Statement insert("INSERT INTO " + db::Quote(copy.cls->table) + " (" + names + ") VALUES (" + marks + ")");
        for (size_t i = 0; i < copy.values.size(); ++i) insert.Bind(static_cast<int>(i) + 1, copy.values[i]);
        insert.Step();
    }
}

// A new tree of the current facility with a copy of its current tree's parts; the new tree's id.
int64_t DupCurTree(intptr_t handle, intptr_t) {
    List& l = ListOf(handle);
    // Checks the table's class, not the host class, and gives 0 for a list of another table or one
    // without a current row.
    if (l.cls != 244 || l.row >= l.ids.size() || !db::IsOpen()) return 0;
    const int64_t facility = l.ids[l.row];
    db::Statement f("SELECT \"K_CUR_TREE_ID\", \"F_FACILITY_TREE_NO_GEN\" FROM \"EI_Facility\" WHERE \"K_ID\" = ?");
    f.BindInt(1, facility);
    // A facility with no current tree has nothing to copy.
    if (!f.Step() || f.Column(0).type != db::Cell::Integer) return 0;
    const int64_t from = f.ColumnInt(0);
    const int64_t counter = f.ColumnInt(1);
    const schema::Class& trees = *schema::ClassOf(246);
    const int64_t to = db::NextId(trees);
    // Facility and comment come from the old tree, while the number is new and the copy starts
    // unprotected. If the old tree's row does not exist, the SELECT yields nothing and nothing is
    // inserted.
    db::Statement t("INSERT INTO \"EI_FacilityTree\" (\"K_ID\", \"K_FACILITY_ID\", \"F_NO\", \"F_COMMENT\", \"F_PROTECTED\") "
                    "SELECT ?, \"K_FACILITY_ID\", ?, \"F_COMMENT\", 0 FROM \"EI_FacilityTree\" WHERE \"K_ID\" = ?");
    t.BindInt(1, to).BindText(2, NewTreeNumber(facility, counter)).BindInt(3, from);
    t.Step();
    // Has to follow the insert directly, before another statement alters the count. The parts are
    // copied only once their new tree exists.
    if (db::Changes() != 1) return 0;
    CopyTreeParts(from, to);
    return to;
}

}  // namespace

// The walking and field methods are registered under "CLST" alone; the other kinds add their own
// NewLink and what else is listed for them. AsFunction drops the signature, so the compiler cannot
// notice when a function's parameters no longer fit the add-in's call.
void RegisterListMethods() {
    RegisterFunction("CLST", "NewLink", AsFunction(&ListNewLink));
    RegisterFunction("CLST", "DelLink", AsFunction(&ListDelLink));
    RegisterFunction("CLST", "SetTableDialog", AsFunction(&SetTableDialog));
    RegisterFunction("CLST", "GetCurrID", AsFunction(&GetCurrID));
    RegisterFunction("CLST", "Eof", AsFunction(&Eof));
    RegisterFunction("CLST", "First", AsFunction(&First));
    RegisterFunction("CLST", "Next", AsFunction(&Next));
    RegisterFunction("CLST", "Refresh", AsFunction(&Refresh));
    RegisterFunction("CLST", "GetDataSet", AsFunction(&GetDataSet));
    RegisterFunction("CLST", "GetStringValueOf", AsFunction(&GetStringValueOf));
    RegisterFunction("CLST", "SetStringValueOf", AsFunction(&SetStringValueOf));
    RegisterFunction("CLST", "ExecuteSelectLST", AsFunction(&ExecuteSelectLST));
    RegisterFunction("ALST_Base", "NewLink", AsFunction(&BaseNewLink));
    RegisterFunction("CLST_EI_Facility", "NewLink", AsFunction(&FacilityNewLink));
    RegisterFunction("CLST_EI_Facility", "DupCurTree", AsFunction(&DupCurTree));
    RegisterFunction("CLST_Inventory", "NewLink", AsFunction(&InventoryNewLink));
    RegisterFunction("CLST_Customer", "NewLink", AsFunction(&CustomerNewLink));
    RegisterFunction("CLST_Customer", "DelLink", AsFunction(&ListDelLink));
    RegisterFunction("CLST_Customer", "ExecuteSelectLST", AsFunction(&ExecuteSelectLST));
}

}  // namespace host
