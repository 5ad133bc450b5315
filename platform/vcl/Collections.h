// Collections: a list of items of one item class that the collection owns; components publish
// them as class properties (a list view's columns, a status bar's panels), and the items
// publish their own properties.
#pragma once

#include <vector>

#include "platform/vcl/Classes.h"

class TCollection;

class TCollectionItem : public TPersistent {
    ZENTA_CLASS(TCollectionItem, TPersistent)
public:
    TCollectionItem() = default;
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* GetCollection() const { return collection_; }
    // Moves the item into another collection (or out of any, with null).
    void SetCollection(TCollection* collection);
    // The 0-based place in the collection; -1 outside one.
    int GetIndex() const;

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
};

class TCollection : public TPersistent {
    ZENTA_ABSTRACT_CLASS(TCollection, TPersistent)
public:
    // The item class has to derive from TCollectionItem and be creatable.
    explicit TCollection(TClass itemClass);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    TClass ItemClass() const { return itemClass_; }
    int GetCount() const { return static_cast<int>(items_.size()); }
    // 0-based; raises EListError outside the range.
    TCollectionItem* GetItem(int index) const;
    // A new item of the item class at the end.
    TCollectionItem* Add();
    void Delete(int index);
    void Clear();

private:
    friend class TCollectionItem;
    void Insert(TCollectionItem* item);
    void Remove(TCollectionItem* item);
    TClass itemClass_;
    std::vector<TCollectionItem*> items_;
};
