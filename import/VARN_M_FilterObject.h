// One installation the user chose (customer and installation parts), the list of them, and
// the summary entry of one object the import wrote.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/UnicodeString.h"
#include "xml/VARN_M_ElementObjects.h"

namespace VARN_M {

class CFilterObject {
public:
    CStr_Base Customer;
    CStr_Base Installation;
    bool Done = false;
    int Index = -1;

    // Equal parts; done flag and index do not count.
    bool operator==(const CFilterObject& other) const {
        return Customer == other.Customer && Installation == other.Installation;
    }
    // Both parts without number and designation: the user picks the facility in the host.
    bool IsEmpty() const {
        return Customer.id.IsEmpty() && Customer.txt.IsEmpty() && Installation.id.IsEmpty() && Installation.txt.IsEmpty();
    }
    // The installation as the user knows it: its designation in quotes, and its customer's.
    UnicodeString Name() const {
        UnicodeString name = u"\"" + UnicodeString(Installation.txt) + u"\"";
        if (!Customer.txt.IsEmpty()) name += u" (" + UnicodeString(Customer.txt) + u")";
        return name;
    }
};

class CFilterObjects {
public:
    // Measurements without installation are offered too (the installation-test import's flag).
    int32_t WithoutInstallation = 0;
    std::vector<CFilterObject> Objects;

    void Add(const CFilterObject& object) { Objects.push_back(object); }
    int Count() const { return static_cast<int>(Objects.size()); }
    CFilterObject& operator[](int index) { return Objects.at(static_cast<size_t>(index)); }
    const CFilterObject& operator[](int index) const { return Objects.at(static_cast<size_t>(index)); }
};

struct CFinalInfo {
    UnicodeString Text;
    int32_t IsNew = 0;
};

}  // namespace VARN_M
