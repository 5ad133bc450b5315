/*
 * Raises EAbort with a fixed message, unwinding to the nearest matching handler.
 */
#include "platform/vcl/Exceptions.h"

void Abort() { throw EAbort(u"Operation aborted"); }
