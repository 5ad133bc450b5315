// The progress sink: a long operation reports its range, position, texts and a message through
// it without knowing where they are shown, and asks whether the user cancelled. The base does
// nothing (an invisible sink); a dialog sink shows the progress in a 64-bit progress dialog.
#pragma once

#include <cstdint>

#include "baselib/forms/CheckedFormat.h"
#include "platform/vcl/StringList.h"

class TProgress64DLG;

namespace BTL {

class AProgressInfo {
public:
    AProgressInfo() = default;
    AProgressInfo(const AProgressInfo&) = delete;
    AProgressInfo& operator=(const AProgressInfo&) = delete;
    virtual ~AProgressInfo() = default;

    virtual int64_t getMax() const { return 0; }
    virtual void setMax(int64_t) {}
    virtual int64_t getPosition() const { return 0; }
    virtual void setPosition(int64_t) {}
    virtual UnicodeString getCaption() const { return UnicodeString(); }
    virtual void setCaption(const UnicodeString&) {}
    virtual UnicodeString getText1() const { return UnicodeString(); }
    virtual void setText1(const UnicodeString&) {}
    virtual UnicodeString getText2() const { return UnicodeString(); }
    virtual void setText2(const UnicodeString&) {}
    virtual UnicodeString getTextLines() const { return UnicodeString(); }
    virtual void setTextLines(const UnicodeString&) {}
    virtual UnicodeString getMessage() const { return UnicodeString(); }
    virtual void setMessage(const UnicodeString&) {}
    virtual bool getUserCancel() const { return false; }
    virtual void Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                         const UnicodeString& text1, const UnicodeString& text2, const UnicodeString& linesText,
                         int width);
    virtual void Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                         const UnicodeString& text1, const UnicodeString& text2, TStrings* lines, int width);
    virtual void Start(int64_t max);
    virtual void Stop() {}
    virtual void IncPosition() { setPosition(getPosition() + 1); }
    virtual void SetProgressEndPosition() { setPosition(getMax()); }

    UnicodeString getText(int index) const;
    void setText(int index, const UnicodeString& text);
    // printf-style, the arguments checked against the format (CheckedFormat.h).
    void SetText_V(int index, const UnicodeString& format, const FormatArgs& args);
    void SetText_V(int index, const char* format, const FormatArgs& args) {
        SetText_V(index, UnicodeString(AnsiString(format ? format : "")), args);
    }
    template <class F, class... A>
    void SetText_VA(int index, const F& format, const A&... args) {
        SetText_V(index, format, {FormatArg(args)...});
    }

    // With a dialog: the process-wide dialog sink, its cancel mark cleared; without: the
    // invisible sink set by the application (null until one is set).
    static AProgressInfo* Get(bool withDialog);
    // The caller keeps ownership.
    static void SetInvisibleProgressInfo(AProgressInfo* info) { InvisibleProgressInfo = info; }

private:
    static AProgressInfo* InvisibleProgressInfo;
};

class CProgressInfoDialog : public AProgressInfo {
public:
    explicit CProgressInfoDialog(TComponent* owner);
    ~CProgressInfoDialog() override;

    void ResetUserCancel();
    TProgress64DLG* Dialog() const { return dialog_; }

    int64_t getMax() const override;
    void setMax(int64_t max) override;
    int64_t getPosition() const override;
    void setPosition(int64_t position) override;
    UnicodeString getCaption() const override;
    void setCaption(const UnicodeString& caption) override;
    UnicodeString getText1() const override;
    void setText1(const UnicodeString& text) override;
    UnicodeString getText2() const override;
    void setText2(const UnicodeString& text) override;
    UnicodeString getTextLines() const override;
    void setTextLines(const UnicodeString& text) override;
    bool getUserCancel() const override;
    void Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                 const UnicodeString& text1, const UnicodeString& text2, const UnicodeString& linesText,
                 int width) override;
    void Prepare(int64_t max, bool throwOnCancel, bool showCancel, const UnicodeString& caption,
                 const UnicodeString& text1, const UnicodeString& text2, TStrings* lines, int width) override;
    void Start(int64_t max) override;
    void Stop() override;
    void IncPosition() override;

private:
    TComponent* owner_;
    TProgress64DLG* dialog_;
};

}  // namespace BTL
