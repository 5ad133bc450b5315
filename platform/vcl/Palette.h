// The form designer's component palette. There is no designer here: a registration records the
// page and its classes, and registers each class by name so that form files find it.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/vcl/Object.h"

void RegisterComponents(const UnicodeString& page, std::initializer_list<TClass> classes);
// The classes registered on a page (pages compare without case), in the order they came.
std::vector<TClass> PaletteClasses(const UnicodeString& page);
