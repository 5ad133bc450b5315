/*
 * Finds where replies begin and end in the bytes read from the instrument, tells which document a
 * reply carries, and brings its text into the encoding needed next. LastReplyOpen tells CProtocol
 * whether to read on; ReplyFor then steps through the replies with FirstReply and DocumentOf until
 * one fits the command. An envelope goes on through EnvelopeText, other text through
 * PlainReplyText. Tags are found by plain substring search, not by an XML parser, because the text
 * may be cut off or begin with the tail of an older reply.
 */
#include "instrument/VARN_M_ReplyText.h"

#include <algorithm>
#include <cctype>

#include "platform/win/CodePage.h"

namespace VARN_M {
namespace {

struct Element {
    std::string_view open, close;
};
// The strings stop before ">" so that tags with attributes match. "<KELDRIX" therefore finds
// "<KELDRIX_M" too; DocumentOf tells the two apart.
constexpr Element kElements[] = {{"<KELDRIX", "</KELDRIX"}, {"<reply", "</reply"}, {"<sl:LANGUAGES", "</sl:LANGUAGES"}};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The XML declaration at the start of the view names UTF-8 as its encoding.
bool DeclaresUtf8(std::string_view text) {
    if (text.substr(0, 5) != "<?xml") return false;
    std::string_view decl = text.substr(0, text.find("?>"));
    size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return false;
    at += 8;
    while (at < decl.size() && (IsBlank(decl[at]) || decl[at] == '=')) ++at;
    if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return false;
    const char quote = decl[at++];
    size_t end = decl.find(quote, at);
    if (end == std::string_view::npos) return false;
    std::string name(decl.substr(at, end - at));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "utf-8" || name == "utf8";
}

}  // namespace

// A closing tag anywhere counts, even one ahead of the opening tag, so earlier replies must be cut
// off first, as LastReplyOpen does.
bool HasOpenElement(std::string_view text) {
    for (const Element& e : kElements)
        if (text.find(e.open) != std::string_view::npos && text.find(e.close) == std::string_view::npos) return true;
    return false;
}

namespace {

// After a closing tag that begins at `at`: its ">", the white space after it and one "0".
size_t AfterClosingTag(std::string_view text, size_t at) {
    size_t end = text.find('>', at);
    if (end == std::string_view::npos) return text.size();
    ++end;
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (end < text.size() && text[end] == '0') ++end;
    return end;
}

}  // namespace

// In "x</reply>0<reply>a</reply>" the first pass drops the stale tail up to offset 10 and the
// second finds the reply from 10 to 26. Text ahead of an opening tag, such as a status line, stays
// inside the bounds.
CReplyBounds FirstReply(std::string_view text) {
    CReplyBounds bounds{0, text.size()};
    for (;;) {
        std::string_view rest = text.substr(bounds.begin);
        const Element* first = nullptr;
        size_t opened = std::string_view::npos;
        for (const Element& e : kElements) {
            size_t at = rest.find(e.open);
            // npos is the largest value, so a missing element cannot win. The earliest tag does,
            // which puts an envelope before the document inside it.
            if (at < opened) {
                opened = at;
                first = &e;
            }
        }
        // The tail of an older reply closes before anything opens.
        size_t staleClose = std::string_view::npos;
        for (const Element& e : kElements) {
            size_t at = rest.substr(0, opened).rfind(e.close);
            if (at != std::string_view::npos && (staleClose == std::string_view::npos || at > staleClose)) staleClose = at;
        }
        if (staleClose != std::string_view::npos) {
            bounds.begin += AfterClosingTag(rest, staleClose);
            continue;
        }
        if (!first) return bounds;
        size_t closed = rest.find(first->close, opened);
        if (closed != std::string_view::npos) {
            bounds.end = bounds.begin + AfterClosingTag(rest, closed);
            bounds.closed = true;
        }
        return bounds;
    }
}

// Closed replies are stepped over one by one: in "<reply>a</reply><reply>b" the first closing tag
// would otherwise hide that the reply from offset 16 is still open.
bool LastReplyOpen(std::string_view text) {
    for (size_t from = 0; from < text.size();) {
        const CReplyBounds reply = FirstReply(text.substr(from));
        if (!reply.closed) return HasOpenElement(text.substr(from + reply.begin));
        from += reply.end;
    }
    return false;
}

namespace {

// The name of the first element of the text: after whatever comes before its first "<" (a status
// line, a byte-order mark), the declaration, processing instructions and comments.
std::string_view RootName(std::string_view text) {
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        if (rest.substr(0, 4) == "<!--") {
            const size_t end = text.find("-->", at + 4);
            if (end == std::string_view::npos) return {};
            at = end + 3;
            continue;
        }
        if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
            const size_t end = text.find('>', at);
            if (end == std::string_view::npos) return {};
            at = end + 1;
            continue;
        }
        // The name also ends at "/", so a closing tag yields an empty name.
        size_t end = at + 1;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != '>' && text[end] != '/')
            ++end;
        return text.substr(at + 1, end - at - 1);
    }
    return {};
}

bool HasContent(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return !IsBlank(c); });
}

}  // namespace

EDocument DocumentOf(std::string_view reply) {
    std::string_view root = RootName(reply);
    if (root == "reply") {
        constexpr std::string_view cdata = "<![CDATA[";
        const size_t at = reply.find(cdata);
        if (at == std::string_view::npos) return EDocument::None;
        // The first element inside the first CDATA section decides. When the section is empty and
        // a closing tag follows, the empty name leads to None.
        root = RootName(reply.substr(at + cdata.size()));
    }
    if (root == "KELDRIX_M") return EDocument::DataSet;
    if (root == "KELDRIX") return EDocument::Sequences;
    if (root.size() > 3 && root.substr(0, 3) == "sl:") return EDocument::Translation;
    return EDocument::None;
}

CReplyBounds ReplyFor(std::string_view text, EDocument asked, bool& foreign) {
    foreign = false;
    const CReplyBounds first = FirstReply(text);
    if (asked == EDocument::None) return first;
    // Asked for DataSet with a KELDRIX document ahead of a KELDRIX_M one, the first round passes
    // over the former and the second returns the latter.
    for (CReplyBounds reply = first;;) {
        const std::string_view bytes = text.substr(reply.begin, reply.end - reply.begin);
        const EDocument carried = DocumentOf(bytes);
        // A reply that carries none of the documents may be this command's all the same (an
        // error, an empty payload); one that carries another is an answer to an earlier command.
        if (carried == asked || (carried == EDocument::None && HasContent(bytes))) return reply;
        if (reply.end >= text.size()) break;
        const CReplyBounds next = FirstReply(text.substr(reply.end));
        reply = CReplyBounds{reply.end + next.begin, reply.end + next.end};
    }
    // The empty bounds make ClassifyReply discard the whole text, and the flag makes ReceiveReply
    // read again.
    foreign = true;
    return CReplyBounds{};
}

// Converts to the ANSI code page only when a byte-order mark or a declaration at the first "<"
// announces UTF-8 and the bytes are valid UTF-8 throughout; otherwise they are not converted.
std::string PlainReplyText(std::string bytes) {
    const size_t lt = bytes.find('<');
    if (lt == std::string::npos || codepage::IsAscii(bytes)) return bytes;
    const bool bom = lt >= kBom.size() && std::string_view(bytes).substr(lt - kBom.size(), kBom.size()) == kBom;
    if (!bom && !DeclaresUtf8(std::string_view(bytes).substr(lt))) return bytes;
    if (bom) bytes.erase(lt - kBom.size(), kBom.size());
    if (codepage::FirstBadUtf8(bytes) != std::string::npos) return bytes;
    if (codepage::AnsiCodePage() == CP_UTF8) return bytes;
    return codepage::Utf8ToAnsi(bytes);
}

std::string ParserText(std::string bytes) {
    if (codepage::FirstBadUtf8(bytes) == std::string::npos) return bytes;
    const size_t lt = bytes.find('<');
    std::string_view first = lt == std::string::npos ? std::string_view() : std::string_view(bytes).substr(lt);
    // A declaration that names another encoding is left to stand with its bytes unchanged.
    if (first.substr(0, 5) == "<?xml" && first.substr(0, first.find("?>")).find("encoding") != std::string_view::npos &&
        !DeclaresUtf8(first))
        return bytes;
    UINT eightBit = codepage::AnsiCodePage();
    if (eightBit == CP_UTF8) eightBit = CP_WINDOWS_1252;
    // A lone byte E4 is not valid UTF-8; read as Windows-1252 it becomes C3 A4.
    return codepage::Utf16ToUtf8(codepage::ToUtf16(bytes, eightBit));
}

std::string EnvelopeText(std::string bytes) {
    bytes = ParserText(std::move(bytes));
    constexpr std::string_view cdata = "<![CDATA[";
    size_t at = bytes.find(cdata);
    // A parser would take the mark for payload data, leaving it ahead of the carried document's
    // first character.
    if (at != std::string::npos && std::string_view(bytes).substr(at + cdata.size(), kBom.size()) == kBom)
        bytes.erase(at + cdata.size(), kBom.size());
    return bytes;
}

}  // namespace VARN_M
