// The registered master styles by name, in ordinal key order (case-sensitive code units).
#pragma once

#include <map>
#include <string>

#include "baselib/system/Vs_cstyleinfo.h"

class TStrings;

namespace VclStyles {

class CStyleInfoMap {
public:
    // Enters or replaces the entry; the copy's number is the count before plus one.
    CStyleInfo* Register(const UnicodeString& name, const CStyleInfo& info);
    CStyleInfo* Find(const UnicodeString& name);
    CStyleInfo* FindVclStyle(const UnicodeString& vclStyleName);
    // The names of the entries that exist, in key order.
    void Names(TStrings* list) const;
    void RegisterDefaults();
    void RegisterFromDirectory(const UnicodeString& directory);
    bool Empty() const { return map_.empty(); }
    int Count() const { return static_cast<int>(map_.size()); }
    // Every entry in key order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [key, info] : map_) f(info);
    }

private:
    std::map<std::u16string, CStyleInfo> map_;
};

}  // namespace VclStyles
