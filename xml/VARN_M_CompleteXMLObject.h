// The whole content of one instrument data set after reading: root, identity, configuration,
// selection lists and the database part that owns the element objects.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "xml/VARN_M_CStr_TESTDEVICE.h"
#include "xml/VARN_M_ElementObjects.h"
#include "xml/VARN_M_ObjectBlocks.h"

namespace VARN_M {

struct CStr_Root {
    AnsiString version, date, language, country;
};

struct CStr_CONFIG {
    AnsiString version, level, size, language, country;
};

class CStr_PROFILES {
public:
    virtual ~CStr_PROFILES();
    AnsiString id, txt, info, count, selected, default_;
};

class CStr_CULTURES : public CStr_PROFILES {
public:
    ~CStr_CULTURES() override;
};

struct CStr_PROFILE {
    AnsiString id, txt, root, customer, building, distributioncabinet, rcd, circuit, measurement,
        electricalequipment;
};

struct CStr_CULTURE {
    AnsiString id, language, country;
};

struct CStr_REGIONS {
    AnsiString version, size, count;
};

struct CStr_REGION {
    AnsiString id, txt, start, level, size;
};

struct CStr_SYSTEM {
    AnsiString date, brightness, contrast, lighton, delay;
};

struct CStr_BOARDS {
    AnsiString id, txt, info, count;
};

struct CStr_BOARD {
    AnsiString id, txt, processor, firmware, hardware, productiondate, calibdate, recalibdate, adjustmentdate;
};

struct CStr_DISPLAY {
    AnsiString manufacturer, width, height;
};

struct CStr_SELECTIONLISTS {
    AnsiString version, level, size, count, language, country;
};

struct CStr_SELECTIONLIST {
    AnsiString id, txt, info, count, max, idsize, txtsize, selected, default_, editable;
};

struct CStr_DATABASE {
    AnsiString version, level, size, language, country;
};

struct CProfilesObject {
    CStr_PROFILES Profiles;
    std::vector<CStr_PROFILE> ProfileList;
};

struct CCulturesObject {
    CStr_CULTURES Cultures;
    std::vector<CStr_CULTURE> CultureList;
};

struct CRegionsObject {
    CStr_REGIONS Regions;
    std::vector<CStr_REGION> RegionList;
};

struct CBoardsObject {
    CStr_BOARDS Boards;
    std::vector<CStr_BOARD> BoardList;
};

struct CHardwareObject {
    CBoardsObject Boards;
    CStr_DISPLAY Display;
};

struct CConfigurationObject {
    CStr_CONFIG Config;
    CProfilesObject Profiles;
    CCulturesObject Cultures;
    CRegionsObject Regions;
    CStr_SYSTEM System;
    CHardwareObject Hardware;
};

struct CSelectionListObject {
    CStr_SELECTIONLIST SelectionList;
    std::vector<CStr_LISTITEM> ItemList;
};

struct CSelectionListsObject {
    CStr_SELECTIONLISTS SelectionLists;
    std::vector<CSelectionListObject> SelectionListList;
};

// Owns its element objects; the guid index only points at them. The objects that the import
// makes live in the database part's own blocks (MakeElement); objects that others add with new
// are deleted.
class CDatabaseObject {
public:
    CDatabaseObject();
    ~CDatabaseObject();
    CDatabaseObject(const CDatabaseObject&) = delete;
    CDatabaseObject& operator=(const CDatabaseObject&) = delete;

    CStr_DATABASE Database;
    CObjectPtrVec ObjectList;
    CObjectPtrMap GuidIndex;
    int InstallationCount = 0;
    int MachineCount = 0;

    // Unique to this object in the process: one made later at the same address differs.
    uint64_t Serial() const { return serial_; }

    // A new element object appended to the element list; in the database part's blocks unless
    // inBlocks is false. An object in the blocks is destroyed with the database part and must not
    // be deleted by anyone else.
    template <typename T>
    T* MakeElement(CStr_DBBase* parent, bool inBlocks = true) {
        static_assert(alignof(T) <= CObjectBlocks::kAlign);
        T* object = inBlocks ? new (blocks_.Allocate(sizeof(T))) T(parent) : new T(parent);
        try {
            ObjectList.push_back(object);
        } catch (...) {
            if (inBlocks)
                object->~T();
            else
                delete object;
            throw;
        }
        return object;
    }

private:
    uint64_t serial_;
    CObjectBlocks blocks_;
};

class CCompleteXMLObject {
public:
    CStr_Root Root;
    CStr_TESTDEVICE TestDevice;
    CConfigurationObject Configuration;
    CSelectionListsObject SelectionLists;
    CDatabaseObject Database;
};

}  // namespace VARN_M
