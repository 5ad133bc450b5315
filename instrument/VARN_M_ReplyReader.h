// Unpacks an XML text into the flat node list the driver walks: one node per element in
// document order, with its attributes and, as the attributes "#text" and "#cdata-section", its
// own text and CDATA content.
#pragma once

#include <utility>
#include <vector>

#include "platform/vcl/AnsiString.h"

namespace VARN_M {

struct CReplyNode {
    AnsiString Name;
    int Parent = -1;  // index of the parent element; -1 for the root
    std::vector<std::pair<AnsiString, AnsiString>> Attributes;
    // The first attribute of the name; empty when there is none.
    AnsiString FindAttributeValue(const AnsiString& name) const;
    bool HasAttribute(const AnsiString& name) const;
};

// Decodes the text (Windows-1252 when it names that code page, UTF-8 otherwise; text before
// "<?xml" is dropped unless the text holds "<reply>") and collects its nodes. False when it is
// not well-formed; with showErrors a warning box tells why.
bool ReadReplyXml(const AnsiString& text, std::vector<CReplyNode>& nodes, bool showErrors);

}  // namespace VARN_M
