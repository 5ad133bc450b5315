/*
 * Keeps the master styles under their names and fills the map from a built-in table and from the
 * .vsf files of a folder. Both sources enter new styles through Register, which names and numbers
 * the stored copy. The order matters: with the defaults entered first, a file of the same name
 * only adds its path and the table's skin and design stay. In the other order the default replaces
 * the whole entry and the path is lost.
 */
#include "baselib/system/Vs_cstyleinfomap.h"

#include "platform/vcl/FileNames.h"
#include "platform/vcl/FileSearch.h"
#include "platform/vcl/StringList.h"

namespace VclStyles {
namespace {

struct DefaultRow {
    // Used both as the map key and as the VCL style name, so for these rows the two are equal.
    const char16_t* name;
    const char16_t* primarySkin;
    EStyleDesign design;
};

// The row order decides the numbers: on an empty map "Amakrits" gets 1 and "Amethyst Kamri" gets
// 2. Listing follows the key order instead, so moving a row changes its mID but not its place in
// Names.
const DefaultRow kDefaults[] = {
    {u"Amakrits", u"Darkroom", Dark},
    {u"Amethyst Kamri", u"VisualStudio2013Light", Light},
    {u"Aqua Graphite", u"Darkroom", Dark},
    {u"Aqua Light Slate", u"Black", Light},
    {u"Auric", u"Darkroom", Dark},
    {u"Carbon", u"Darkroom", Dark},
    {u"Charcoal Dark Slate", u"Darkroom", Dark},
    {u"Cobalt XEMedia", u"Darkroom", Dark},
    {u"Copper", u"Office2013LightGray", Light},
    {u"CopperDark", u"MetropolisDark", Dark},
    {u"Coral", u"Office2013DarkGray", Light},
    {u"Cyan Dusk", u"VisualStudio2013Light", Light},
    {u"Cyan Night", u"Foggy", Light},
    {u"Diamond", u"Office2013DarkGray", Light},
    {u"Emerald", u"Office2013DarkGray", Light},
    {u"Emerald Light Slate", u"Office2013DarkGray", Light},
    {u"Glossy", u"Darkroom", Dark},
    {u"Glow", u"VisualStudio2013Dark", Dark},
    {u"Golden Graphite", u"VisualStudio2013Dark", Dark},
    {u"Iceberg Classico", u"VisualStudio2013Blue", Light},
    {u"Jet", u"VisualStudio2013Dark", Dark},
    {u"Lavender Classico", u"Sharp", Light},
    {u"Light", u"VCLStyle", Light},
    {u"Luna", u"Seven", Light},
    {u"Metropolis UI Black", u"VisualStudio2013Dark", Dark},
    {u"Metropolis UI Blue", u"Blueprint", Light},
    {u"Metropolis UI Dark", u"VisualStudio2013Dark", Dark},
    {u"Metropolis UI Green", u"Springtime", Light},
    {u"Obsidian", u"Darkroom", Light},
    {u"Onyx Blue", u"VisualStudio2013Dark", Light},
    {u"Radiant", u"VCLStyle", Light},
    {u"Ruby Graphite", u"VisualStudio2013Dark", Dark},
    {u"Sapphire Kamri", u"VisualStudio2013Blue", Light},
    {u"Silver", u"Foggy", Light},
    {u"Sky", u"TheBezier", Light},
    {u"Slate Classico", u"Office2013DarkGray", Light},
    {u"Smokey Quartz Kamri", u"Caramel", Light},
    {u"Sterling", u"Office2013LightGray", Light},
    {u"Tablet Light", u"Silver", Light},
    {u"TabletDark", u"VisualStudio2013Dark", Dark},
    {u"Turquoise Gray", u"Office2016Colorful", Light},
    {u"Vapor", u"HighContrast", Dark},
    {u"Zircon", u"VCLStyle", Light},
    {u"Zircon SE", u"VCLStyle", Light},
    {u"Windows", u"VCLStyle", Light},
    {u"Windows10", u"VCLStyle", Light},
    {u"Windows10 Blue", u"Blueprint", Dark},
    {u"Windows10 Dark", u"HighContrast", Dark},
    {u"Windows10 Green", u"Springtime", Dark},
    {u"Windows10 Purple", u"Lilian", Dark},
    {u"Windows10 SlateGray", u"Darkroom", Dark},
};

std::u16string Key(const UnicodeString& name) { return std::u16string(name.c_str()); }

// A guess for files that have no entry yet. Case does not matter and the word may stand anywhere,
// so "MyBlackboard" counts as dark, while a dark style without either word in its name is entered
// as Light.
bool DarkByName(const UnicodeString& name) {
    UnicodeString upper = name.UpperCase();
    return upper.Pos(u"DARK") > 0 || upper.Pos(u"BLACK") > 0;
}

}  // namespace

CStyleInfo* CStyleInfoMap::Register(const UnicodeString& name, const CStyleInfo& info) {
    // Copied before the map is touched, so info may refer to an entry of this same map, even the
    // one about to be replaced.
    CStyleInfo copy = info;
    copy.mID = static_cast<int32_t>(map_.size()) + 1;
    copy.mName = name;
    CStyleInfo& entry = map_[Key(name)];
    entry = copy;
    // Map nodes do not move, so the pointer stays valid through later registrations; registering
    // the same name again changes the object it points to.
    return &entry;
}

CStyleInfo* CStyleInfoMap::Find(const UnicodeString& name) {
    auto it = map_.find(Key(name));
    return it == map_.end() ? nullptr : &it->second;
}

CStyleInfo* CStyleInfoMap::FindVclStyle(const UnicodeString& vclStyleName) {
    // The entry of that name is only a shortcut. Its VCL style may be a different one, because a
    // master style can carry another name than its VCL style, so the field is compared as well.
    if (CStyleInfo* own = Find(vclStyleName); own && own->mVclStyleName == vclStyleName) return own;
    // Several master styles may share one VCL style; the first in key order is returned.
    for (auto& [key, info] : map_)
        if (info.mVclStyleName == vclStyleName) return &info;
    return nullptr;
}

void CStyleInfoMap::Names(TStrings* list) const {
    list->Clear();
    // Availability is tested on every call, so the list can be shorter than Count().
    for (const auto& [key, info] : map_)
        if (info.Exists()) list->Add(info.mName);
}

void CStyleInfoMap::RegisterDefaults() {
    for (const DefaultRow& row : kDefaults) {
        UnicodeString primary(row.primarySkin);
        // The shorter constructor sets the primary skin to "VCLStyle" itself, and in both branches
        // the grid skin becomes "VCLStyle".
        CStyleInfo info = primary == u"VCLStyle" ? CStyleInfo(row.name, row.design)
                                                 : CStyleInfo(row.name, primary, row.design);
        Register(row.name, info);
    }
}

void CStyleInfoMap::RegisterFromDirectory(const UnicodeString& directory) {
    // A missing folder leaves the map as it was, without the "Windows" entry added at the end.
    if (!DirectoryExists(directory)) return;
    UnicodeString folder = IncludeTrailingPathDelimiter(directory);
    TSearchRec rec;
    std::vector<UnicodeString> files;
    // The mask and the attribute test in the loop both keep out a directory whose name ends in
    // .vsf.
    if (FindFirst(folder + u"*.vsf", faAnyFile & ~faDirectory, rec) == 0) {
        do
            if (!(rec.Attr & faDirectory)) files.push_back(rec.Name);
        while (FindNext(rec) == 0);
    }
    FindClose(rec);
    // The names were collected first, so the search is already closed when registering begins.
    for (const UnicodeString& file : files) {
        // Positions count from 1: in "Glow.vsf" the dot is at 5, and SubString(1, 4) gives "Glow".
        int dot = file.LastDelimiter(u".");
        UnicodeString name = dot > 0 ? file.SubString(1, dot - 1) : file;
        UnicodeString path = folder + file;
        if (CStyleInfo* known = Find(name)) {
            // Only the path is set, so the number, skins and design already entered are kept.
            known->mFileName = path;
            continue;
        }
        CStyleInfo info(name, DarkByName(name) ? Dark : Light);
        info.mFileName = path;
        Register(name, info);
    }
    // Adds the system style once there is something to choose from. An empty map stays empty, so
    // Empty() still tells that nothing was registered.
    if (!map_.empty() && !Find(u"Windows")) Register(u"Windows", CStyleInfo(u"Windows", Light));
}

}  // namespace VclStyles
