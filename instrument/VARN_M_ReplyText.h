// The text rules of the instrument's replies that need no port: when a reply is still open, where
// the first complete reply ends, and which encoding its bytes are in.
#pragma once

#include <string>
#include <string_view>

namespace VARN_M {

// A data set, an envelope or a translation file has begun but its closing tag has not come:
// "<KELDRIX" without "</KELDRIX", "<reply" without "</reply", "<sl:LANGUAGES" without
// "</sl:LANGUAGES" (substring tests, case-sensitive).
bool HasOpenElement(std::string_view text);

// Where the first reply of the text lies. It begins after the tail of an older reply (a closing
// tag of those above before any opening one) and ends after the closing tag of the element opened
// first, the white space after it and one "0" that ends a plain data set or translation file; it
// runs to the end of the text when no such element is complete. What lies outside belongs to no
// command.
struct CReplyBounds {
    size_t begin = 0;
    size_t end = 0;
    bool closed = false;  // the element opened first is complete
};
CReplyBounds FirstReply(std::string_view text);

// The last reply of the text has begun and not ended (HasOpenElement of what follows the
// complete replies before it): a late answer that came whole does not end the wait for the one
// that is still coming.
bool LastReplyOpen(std::string_view text);

// The documents the instrument sends, told apart by their root element: a data set
// ("KELDRIX_M"), a sequences document ("KELDRIX") and a translation file (a root of the "sl:"
// prefix, such as "sl:LANGUAGES").
enum class EDocument { None, DataSet, Sequences, Translation };

// The document a reply carries: its root element after a status line, the declaration, comments
// and a byte-order mark, inside an envelope that of its payload. None when it carries no document
// of a kind above.
EDocument DocumentOf(std::string_view reply);

// The reply in the text that answers a command asking for that document: the first reply that
// carries it. Without a document asked for, or when no reply carries one of a kind above, the
// first reply (FirstReply). When the text holds only documents of other kinds, or only the tails
// of older replies, none: `foreign` is set and the bounds are empty.
CReplyBounds ReplyFor(std::string_view text, EDocument asked, bool& foreign);

// A plain reply as 8-bit text of the ANSI code page. Bytes that are valid UTF-8 and say so (a
// UTF-8 byte-order mark or an XML declaration naming UTF-8 before the first element) are
// converted, the mark dropped; everything else is 8-bit text already and stays as it is.
std::string PlainReplyText(std::string bytes);

// XML text for a parser that reads UTF-8 unless told otherwise: bytes that are no UTF-8 and
// declare no other encoding are the instrument's 8-bit text (Windows-1252 unless the ANSI code
// page is another 8-bit one) and are made UTF-8.
std::string ParserText(std::string bytes);

// An envelope for its parser (ParserText); a byte-order mark at the start of the payload is
// dropped.
std::string EnvelopeText(std::string bytes);

}  // namespace VARN_M
