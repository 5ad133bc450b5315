// Scoped wait cursors: a guard sets the screen cursor for its lifetime and restores it; a
// process-wide counter keeps wait cursors away while dialogs that show their own progress are
// visible. Nested guards with the same cursor leave the work to the outermost one.
#pragma once

#include "platform/vcl/Controls.h"

namespace BTL {

class AHourGlassCursor {
public:
    AHourGlassCursor(TCursor cursor, bool on);
    ~AHourGlassCursor();
    AHourGlassCursor(const AHourGlassCursor&) = delete;
    AHourGlassCursor& operator=(const AHourGlassCursor&) = delete;

    bool Active() const { return active_; }

    static void Disable() { ++smDisabled; }
    static void Enable() {
        if (smDisabled > 0) --smDisabled;
    }
    // The token pair: the first Disable remembers the counter, Enable sets it back to that.
    static void Disable(int& token);
    static void Enable(int& token);
    static int Disabled() { return smDisabled; }

private:
    bool active_ = false;
    TCursor saved_ = 0;
    static int smDisabled;
};

class CHourGlassCursor : public AHourGlassCursor {
public:
    explicit CHourGlassCursor(bool on = true) : AHourGlassCursor(crHourGlass, on) {}
};

class CHourGlassCursorAppStart : public AHourGlassCursor {
public:
    explicit CHourGlassCursorAppStart(bool on = true) : AHourGlassCursor(crAppStart, on) {}
};

class CHourGlassCursorSQLWait : public AHourGlassCursor {
public:
    explicit CHourGlassCursorSQLWait(bool on = true) : AHourGlassCursor(crSQLWait, on) {}
};

}  // namespace BTL
