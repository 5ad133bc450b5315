// A combo box that keeps a value, above all a 64-bit id, for each item. An item's object slot
// holds the key of its value in the box's map (0: no value), so the item list itself stays a
// plain list of texts.
#pragma once

#include <cstdint>

#include "baselib/values/BTL_KeyedMaps.h"
#include "baselib/values/BTL_VariantMaps.h"
#include "platform/vcl/StdCtrls.h"

class TCTL_ComboBox : public TComboBox {
    ZENTA_CLASS(TCTL_ComboBox, TComboBox)
public:
    explicit TCTL_ComboBox(TComponent* owner = nullptr);
    ~TCTL_ComboBox() override;

    // Both drop the values with their items. An item deleted through the item list keeps its
    // value in the map.
    void Clear() override;
    void DeleteSelected() override;

    // An index outside the items raises the list's index error.
    Variant getValue(int index) const;
    void setValue(int index, const Variant& value);
    // Empty when no item is chosen.
    Variant getItemValue() const;
    // The caller chooses an item first.
    void setItemValue(const Variant& value);
    int64_t getId(int index) const;
    void setId(int index, int64_t id);
    int64_t getItemId() const;
    void setItemId(int64_t id);

    // The items anew from the pairs in their order; a pair with id 0 gives an item without value.
    void SetStringIdPairs(BTL::TStringIdPairList* list);
    void SetStringIdPairs(const BTL::CI64StrMap* map);

private:
    int KeyOf(int index) const;
    void SetKeyOf(int index, int key);
    BTL::CNativeIntVariantMap* values;
};
