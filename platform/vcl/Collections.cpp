/*
 * Keeps a collection's list and its items' back pointers in step, as Insert and Remove change both
 * together. An item leaves through its own destructor, which calls SetCollection(nullptr) and so
 * Remove; deleting an item therefore also shortens the list.
 */
#include "platform/vcl/Collections.h"

#include <algorithm>
#include <string>

#include "platform/vcl/Exceptions.h"

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection == collection_) return;
    // Leaving the old list first keeps the item in one list at a time.
    if (collection_) collection_->Remove(this);
    if (collection) collection->Insert(this);
}

int TCollectionItem::GetIndex() const {
    if (!collection_) return -1;
    const auto& items = collection_->items_;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

// The class check here is what makes the static_cast in Add valid.
TCollection::TCollection(TClass itemClass) : itemClass_(itemClass) {
    if (!itemClass || !itemClass->InheritsFrom(TCollectionItem::StaticClass()))
        throw EInvalidOperation(u"A collection's items have to be collection items");
}

TCollection::~TCollection() { Clear(); }

TCollectionItem* TCollection::GetItem(int index) const {
    if (index < 0 || index >= GetCount())
        throw EListError(u"List index out of bounds (" + UnicodeString(std::to_string(index).c_str()) + u")");
    return items_[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add() {
    TObject* made = itemClass_->NewInstance();
    if (!made) throw EInvalidOperation(u"Cannot create an item of the abstract class " + itemClass_->ClassName());
    auto* item = static_cast<TCollectionItem*>(made);
    Insert(item);
    return item;
}

void TCollection::Delete(int index) { delete GetItem(index); }

// Each delete takes the item out of items_ through Remove, so the loop ends; going from the back
// leaves the other items' indexes unchanged.
void TCollection::Clear() {
    while (!items_.empty()) delete items_.back();
}

void TCollection::Insert(TCollectionItem* item) {
    items_.push_back(item);
    item->collection_ = this;
}

void TCollection::Remove(TCollectionItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    item->collection_ = nullptr;
}
