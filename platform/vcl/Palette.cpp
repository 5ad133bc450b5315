/*
 * Records which classes belong to which palette page, under the page's upper-cased name, and
 * passes each class on to the registry by name.
 */
#include "platform/vcl/Palette.h"

#include <algorithm>
#include <map>

namespace {

std::map<std::u16string, std::vector<TClass>>& Pages() {
    static std::map<std::u16string, std::vector<TClass>> pages;
    return pages;
}

}  // namespace

void RegisterComponents(const UnicodeString& page, std::initializer_list<TClass> classes) {
    std::vector<TClass>& onPage = Pages()[page.UpperCase().str()];
    for (TClass cls : classes) {
        if (!cls) continue;
        RegisterClass(cls);
        // A class registered twice on a page keeps its first place.
        if (std::find(onPage.begin(), onPage.end(), cls) == onPage.end()) onPage.push_back(cls);
    }
}

std::vector<TClass> PaletteClasses(const UnicodeString& page) {
    auto it = Pages().find(page.UpperCase().str());
    return it == Pages().end() ? std::vector<TClass>() : it->second;
}
