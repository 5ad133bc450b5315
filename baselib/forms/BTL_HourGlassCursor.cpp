/*
 * Swaps the screen cursor for a guard's lifetime, on the main thread only, unless the shared
 * counter blocks it.
 */
#include "baselib/forms/BTL_HourGlassCursor.h"

#include "baselib/system/Btl_threadutilities.h"
#include "platform/vcl/Forms.h"

namespace BTL {

int AHourGlassCursor::smDisabled = 0;

AHourGlassCursor::AHourGlassCursor(TCursor cursor, bool on) {
    if (!on || smDisabled > 0 || !Screen || Screen->GetCursor() == cursor || !IsTheCurrentThreadTheMainThread()) return;
    active_ = true;
    saved_ = Screen->GetCursor();
    Screen->SetCursor(cursor);
}

AHourGlassCursor::~AHourGlassCursor() {
    if (active_ && Screen) Screen->SetCursor(saved_);
}

void AHourGlassCursor::Disable(int& token) {
    if (token != -1) return;
    // A token of -1 means unused. With the counter at 2, the token becomes 2 and the counter 3;
    // Enable puts back 2.
    token = smDisabled;
    ++smDisabled;
}

void AHourGlassCursor::Enable(int& token) {
    if (token == -1) return;
    smDisabled = token;
    token = -1;
}

}  // namespace BTL
