#include "platform/vcl/IOUtils.h"

bool TPath::IsExtendedPrefixed(const UnicodeString& path) { return path.StartsWith(u"\\\\?\\"); }
