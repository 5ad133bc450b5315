// The grid pack's localiser: while a localiser is active, the grid's own texts come from its
// file, section by locale number ("[1031]", "[1033]"), one "id=text" line per text. A text the
// file lacks keeps its built-in form.
#pragma once

#include <map>

#include "platform/vcl/Classes.h"

class TcxLocalizer : public TComponent {
    ZENTA_CLASS(TcxLocalizer, TComponent)
public:
    explicit TcxLocalizer(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TcxLocalizer() override;

    UnicodeString GetFileName() const { return fileName_; }
    void SetFileName(const UnicodeString& v);
    bool GetActive() const { return active_; }
    // Activating reads the file; a missing file leaves the built-in texts.
    void SetActive(bool v);
    int GetLocale() const { return locale_; }
    void SetLocale(int v);

    // The text of that id from the active localiser, or the fallback.
    static UnicodeString Translate(const UnicodeString& id, const UnicodeString& fallback);
    // The localiser in force (the one activated last); null when none.
    static TcxLocalizer* Current();

private:
    void Load();
    UnicodeString fileName_;
    bool active_ = false;
    int locale_ = 1033;
    std::map<UnicodeString, UnicodeString> texts_;
};
