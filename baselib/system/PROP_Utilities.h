// Component trees as the property documents see them: the named components of a class below a
// root, and the key under which a document files a component.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/StringList.h"

namespace PROP {

// Appends (Name, component) for every component the root owns that inherits from the class,
// descending into owned windowed controls only; the list is not cleared first.
void GetChildNames(TComponent* root, TClass cls, TStrings* list);
// The bare name, or the name path (Form1.Frame1.Edit1) when the component's owner is itself
// owned and both owners are named.
UnicodeString GetComponentName(TComponent* component);

}  // namespace PROP
