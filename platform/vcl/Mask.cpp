/*
 * Checks the text of an edit against a mask, position by position. The constructor turns the mask
 * string into a list of positions, each a mask character or a literal; Accepts tests a partly
 * entered text against that list, and IsComplete also demands that the required positions are
 * filled. The edit control rebuilds the list when its mask is set, then uses Accepts for each
 * typed character and IsComplete for a whole text.
 */
#include "platform/vcl/Mask.h"

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/TypInfo.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters of the Latin scripts the product's texts use.
bool IsLetter(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    // The range holds accented Latin letters; the multiplication sign (D7) and the division sign
    // (F7) lie among them and are left out.
    return c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7;
}

bool IsMaskChar(char16_t c) {
    return c == u'0' || c == u'9' || c == u'#' || c == u'L' || c == u'l' || c == u'A' || c == u'a' || c == u'C' ||
           c == u'c';
}

bool IsRequired(char16_t kind) { return kind == u'0' || kind == u'L' || kind == u'A' || kind == u'C'; }

}  // namespace

TEditMask::TEditMask(const UnicodeString& mask) {
    const std::u16string& m = mask.str();
    // The two fields after the mask: whether literals are kept in the text, and the blank.
    size_t end = m.size();
    size_t second = m.rfind(u';');
    // Two semicolons are needed for the trailing fields; with fewer, the whole string is mask. In
    // "!9999;1; " they stand at 5 and 7, so literals are kept, the blank is a space, and the part
    // before 5 gives four positions. The test second > 0 keeps second - 1 from wrapping around.
    if (second != std::u16string::npos && second > 0) {
        size_t first = m.rfind(u';', second - 1);
        if (first != std::u16string::npos) {
            saveLiterals_ = m.substr(first + 1, second - first - 1) != u"0";
            if (second + 1 < m.size()) blank_ = m[second + 1];
            end = first;
        }
    }
    for (size_t i = 0; i < end; ++i) {
        char16_t c = m[i];
        if (c == u'!' || c == u'>' || c == u'<') continue;
        if (c == u'\\' && i + 1 < end) {
            positions_.push_back({0, m[++i]});
        } else if (IsMaskChar(c)) {
            positions_.push_back({c, 0});
        } else {
            positions_.push_back({0, c});
        }
    }
}

bool TEditMask::Fits(const Position& p, char16_t c) const {
    // A blank is a position not filled yet; whether a required one may stay so is IsComplete's.
    const bool blank = c == u' ' || c == blank_;
    switch (p.kind) {
        // A literal place takes its own character; another blank passes there only when the mask
        // does not save literals.
        case 0: return c == p.literal || (!saveLiterals_ && blank);
        case u'0':
        case u'9': return IsDigit(c) || blank;
        case u'#': return IsDigit(c) || c == u'+' || c == u'-' || blank;
        case u'L':
        case u'l': return IsLetter(c) || blank;
        case u'A':
        case u'a': return IsLetter(c) || IsDigit(c) || blank;
        default: return true;  // 'C', 'c'
    }
}

bool TEditMask::Accepts(const UnicodeString& text) const {
    if (IsEmpty()) return true;
    const std::u16string& t = text.str();
    if (t.size() > positions_.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (!Fits(positions_[i], t[i])) return false;
    return true;
}

bool TEditMask::IsComplete(const UnicodeString& text) const {
    if (!Accepts(text)) return false;
    const std::u16string& t = text.str();
    for (size_t i = 0; i < positions_.size(); ++i) {
        if (!IsRequired(positions_[i].kind)) continue;
        // A required place past the end of the text counts as unfilled: for the mask "00", "1"
        // passes Accepts but is not complete.
        if (i >= t.size() || t[i] == u' ' || t[i] == blank_) return false;
    }
    return true;
}

void TMaskEdit::SetEditMask(const UnicodeString& v) {
    editMask_ = v;
    mask_ = TEditMask(v);
    if (!mask_.IsEmpty()) SetMaxLength(mask_.Length());
}

void TMaskEdit::DriverAction(const std::string& verb, const UnicodeString& value) {
    if (mask_.IsEmpty() || (verb != "set" && verb != "type")) {
        TCustomEdit::DriverAction(verb, value);
        return;
    }
    if (verb == "set") {
        if (!mask_.IsComplete(value))
            throw EInvalidOperation(u"\"" + value + u"\" does not fit the edit mask \"" + editMask_ + u"\" of " + GetName());
        TCustomEdit::DriverAction(verb, value);
        return;
    }
    CheckEnabled(verb);
    if (GetReadOnly()) throw EInvalidOperation(u"control " + GetName() + u" is read-only");
    for (char16_t c : value.str()) {
        // Builds the text as it would be with this character in place of the selection, so a
        // refused one changes nothing. The selection start counts from 0 and string positions from
        // 1, hence the + 1.
        UnicodeString t = GetText();
        t.Delete(GetSelStart() + 1, GetSelLength());
        t.Insert(UnicodeString(std::u16string(1, c)), GetSelStart() + 1);
        if (mask_.Accepts(t)) TypeText(UnicodeString(std::u16string(1, c)));
    }
}

namespace {
const bool kProps = (Published<TMaskEdit>().Prop("EditMask", &TMaskEdit::GetEditMask, &TMaskEdit::SetEditMask), true);
}  // namespace
