// The few texts that must be there without any text catalogue.
#pragma once

#include <map>
#include <vector>

namespace UTL {

enum EXStrings : int { kXS_InternalError = 0, kXS_IniFileReadOnly = 1 };

// Constant 8-bit texts by id, with the ids in the order they were added. Adding an id again
// replaces its text and keeps its place. The texts are not copied: they must outlive the map.
template <class Id>
class GStringMap {
public:
    void Add(Id id, const char* text) {
        if (texts_.emplace(id, text).second)
            ids_.push_back(id);
        else
            texts_[id] = text;
    }
    // Null for an id without text.
    const char* Get(Id id) const {
        auto it = texts_.find(id);
        return it == texts_.end() ? nullptr : it->second;
    }
    bool Contains(Id id) const { return texts_.count(id) != 0; }
    int getCount() const { return static_cast<int>(ids_.size()); }
    const std::vector<Id>& getIds() const { return ids_; }

private:
    std::map<Id, const char*> texts_;
    std::vector<Id> ids_;
};

// The built-in message table, built on first use.
const GStringMap<EXStrings>& XMsg();

class Ci18n {
public:
    // The built-in 8-bit text of the id; null for an id without text. "%s" is left for the caller.
    static const char* GetString(EXStrings id);
};

}  // namespace UTL
