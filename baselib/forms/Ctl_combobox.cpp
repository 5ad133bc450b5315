/*
 * Links each item to its value through a number kept in the item's object slot. Reading goes from
 * index to key to map, and writing reuses the item's key or appends a new entry and stores its
 * key. The slot never holds a real object, so nothing may dereference or free it. Items and values
 * have to be removed together, with the key read while the item still exists.
 */
#include "baselib/forms/Ctl_combobox.h"

#include <memory>

#include "baselib/values/BTL_VARI_Utilities.h"

TCTL_ComboBox::TCTL_ComboBox(TComponent* owner) : TComboBox(owner), values(new BTL::CNativeIntVariantMap) {}

TCTL_ComboBox::~TCTL_ComboBox() {
    delete values;
    values = nullptr;
}

int TCTL_ComboBox::KeyOf(int index) const {
    return static_cast<int>(reinterpret_cast<intptr_t>(GetItems()->Objects(index)));
}

void TCTL_ComboBox::SetKeyOf(int index, int key) {
    GetItems()->Objects(index, reinterpret_cast<TObject*>(static_cast<intptr_t>(key)));
}

void TCTL_ComboBox::Clear() {
    values->clear();
    TComboBox::Clear();
}

void TCTL_ComboBox::DeleteSelected() {
    // The value goes first, because its key can be read only while the item is still there.
    if (GetItemIndex() >= 0) values->Delete(KeyOf(GetItemIndex()));
    TComboBox::DeleteSelected();
}

Variant TCTL_ComboBox::getValue(int index) const {
    int key = KeyOf(index);
    return key != 0 ? values->GetValue(key) : Variant();
}

void TCTL_ComboBox::setValue(int index, const Variant& value) {
    // The key is read before the map is touched, so a bad index raises its error without leaving a
    // stray value behind.
    int key = KeyOf(index);
    // An item that has a key keeps it and gets its value overwritten; an item with key 0 gets a
    // new entry.
    if (key != 0) (*values)[key] = value;
    else SetKeyOf(index, values->Append(value));
}

Variant TCTL_ComboBox::getItemValue() const { return GetItemIndex() < 0 ? Variant() : getValue(GetItemIndex()); }

void TCTL_ComboBox::setItemValue(const Variant& value) { setValue(GetItemIndex(), value); }

int64_t TCTL_ComboBox::getId(int index) const { return BTL::ToInt64Def(getValue(index), 0); }

void TCTL_ComboBox::setId(int index, int64_t id) { setValue(index, Variant(id)); }

int64_t TCTL_ComboBox::getItemId() const { return BTL::ToInt64Def(getItemValue(), 0); }

void TCTL_ComboBox::setItemId(int64_t id) { setItemValue(Variant(id)); }

void TCTL_ComboBox::SetStringIdPairs(BTL::TStringIdPairList* list) {
    // Clearing comes before the null check, so a null list empties the box.
    Clear();
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        const int64_t id = list->getId(i);
        // With the pairs ("A", 7) and ("B", 0), A gets a key whose value is 7, while B keeps an
        // empty slot and adds nothing to the map.
        if (id == 0) {
            GetItems()->Add(list->Strings(i));
        } else {
            const int key = values->Append(Variant(id));
            GetItems()->AddObject(list->Strings(i), reinterpret_cast<TObject*>(static_cast<intptr_t>(key)));
        }
    }
}

void TCTL_ComboBox::SetStringIdPairs(const BTL::CI64StrMap* map) {
    Clear();
    if (!map) return;
    // The map is turned into a temporary list so that both overloads share the same rules; the
    // items follow the order in which the map delivers its pairs.
    auto pairs = std::make_unique<BTL::TStringIdPairList>();
    map->GetStringIdPairs(pairs.get());
    SetStringIdPairs(pairs.get());
}
