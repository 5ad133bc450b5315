/*
 * Rejects an index outside a run of numbered fields: with count 8, 0 to 7 pass and 8 throws.
 */
#include "hostdb/KW_FieldNoSlot.h"

#include <string>

#include "platform/vcl/Exceptions.h"

namespace KW {

void CheckRunIndex(int index, int count, const char* firstField) {
    if (index >= 0 && index < count) return;
    throw EArgumentOutOfRangeException(UnicodeString::FromUtf8(
        "index " + std::to_string(index) + " is outside the " + std::to_string(count) + " fields from " + firstField));
}

}  // namespace KW
