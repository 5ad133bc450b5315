#include "platform/vcl/RegionalPatterns.h"

namespace {

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// The length of the engine's 12-hour mark at i (am/pm, a/p, ampm in any case), 0 when none.
size_t MarkAt(const std::u16string& p, size_t i) {
    for (const char16_t* mark : {u"am/pm", u"ampm", u"a/p"}) {
        size_t k = 0;
        while (mark[k] && i + k < p.size() && Lower(p[i + k]) == mark[k]) ++k;
        if (!mark[k]) return k;
    }
    return 0;
}

// Letters and signs that the engine reads as something other than themselves.
bool EngineReads(char16_t c) {
    switch (Lower(c)) {
        case u'a': case u'c': case u'd': case u'h': case u'm': case u'n': case u's': case u't': case u'y':
        case u'z': case u'\'': case u'"':
            return true;
        default:
            return false;
    }
}

// The pattern built up, with the literals that must be quoted for the engine gathered in one
// quoted run.
class Builder {
public:
    void Field(const std::u16string& letters) {
        Flush();
        out_ += letters;
    }
    void Literal(char16_t c) {
        if (!EngineReads(c)) {
            Flush();
            out_ += c;
        } else if (c == u'"') {
            Flush();
            out_ += u"'\"'";
        } else {
            literal_ += c;
        }
    }
    std::u16string Take() {
        Flush();
        return std::move(out_);
    }

private:
    void Flush() {
        if (literal_.empty()) return;
        out_ += u'"' + literal_ + u'"';
        literal_.clear();
    }
    std::u16string out_, literal_;
};

// A quoted literal of Windows ('...', '' inside or outside it standing for one quote) at i:
// its characters go to the builder; answers the position after it.
size_t QuotedLiteral(const std::u16string& p, size_t i, Builder& b) {
    if (i + 1 < p.size() && p[i + 1] == u'\'') {
        b.Literal(u'\'');
        return i + 2;
    }
    size_t j = i + 1;
    while (j < p.size()) {
        if (p[j] == u'\'') {
            if (j + 1 < p.size() && p[j + 1] == u'\'') {
                b.Literal(u'\'');
                j += 2;
                continue;
            }
            return j + 1;
        }
        b.Literal(p[j++]);
    }
    return j;
}

// The pattern walked once: quoted literals go to the builder as literals; at every other place
// `field` is given the run of one letter (or the engine's mark) and answers how far it took it,
// 0 for a run that stays a literal.
template <typename Field>
std::u16string Translate(const std::u16string& p, Field field) {
    Builder b;
    size_t i = 0;
    while (i < p.size()) {
        if (p[i] == u'\'') {
            i = QuotedLiteral(p, i, b);
            continue;
        }
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == p[i]) ++run;
        if (const size_t taken = field(p, i, run, b)) {
            i += taken;
            continue;
        }
        for (size_t k = 0; k < run; ++k) b.Literal(p[i]);
        i += run;
    }
    return b.Take();
}

}  // namespace

std::u16string EngineDatePattern(const std::u16string& windowsPattern) {
    return Translate(windowsPattern, [](const std::u16string& p, size_t i, size_t run, Builder& b) -> size_t {
        switch (p[i]) {
            case u'd': case u'M': case u'm': case u'y':
                b.Field(p.substr(i, run));
                return run;
            default:
                return 0;
        }
    });
}

std::u16string EngineTimePattern(const std::u16string& windowsPattern, const std::u16string& amDesignator,
                                 const std::u16string& pmDesignator) {
    auto upper = [](std::u16string s) {
        for (char16_t& c : s) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
        return s;
    };
    const bool designators = !amDesignator.empty() && !pmDesignator.empty() && upper(amDesignator) != upper(pmDesignator);
    const std::u16string mark = designators ? u"ampm" : u"AM/PM";
    return Translate(windowsPattern, [&](const std::u16string& p, size_t i, size_t run, Builder& b) -> size_t {
        if (const size_t engineMark = MarkAt(p, i)) {
            b.Field(p.substr(i, engineMark));
            return engineMark;
        }
        switch (p[i]) {
            case u'h': case u'H': b.Field(run >= 2 ? u"hh" : u"h"); return run;
            case u'm': case u'n': b.Field(run >= 2 ? u"nn" : u"n"); return run;
            case u's': b.Field(run >= 2 ? u"ss" : u"s"); return run;
            case u't': b.Field(mark); return run;
            case u'z': b.Field(p.substr(i, run)); return run;
            default: return 0;
        }
    });
}
