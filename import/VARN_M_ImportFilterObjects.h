// The installations a data set offers for import, as the installation choice and the writer
// exchange them.
#pragma once

#include <cstdint>
#include <vector>

#include "xml/VARN_M_ElementObjects.h"

namespace VARN_M {

// One installation the user can choose: its customer and the installation itself (id and text
// each), whether it was written in this command, and its position in the command's list.
class CFilterObject {
public:
    CStr_Base Customer;
    CStr_Base Installation;
    bool Done = false;
    int32_t Index = -1;

    // Done flag and index take no part.
    bool operator==(const CFilterObject& other) const {
        return Customer == other.Customer && Installation == other.Installation;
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

}  // namespace VARN_M
