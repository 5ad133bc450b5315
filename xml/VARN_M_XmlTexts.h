// The numbers of the language-file texts that the reading of the instrument's XML shows.
#pragma once

namespace VARN_M::texts {

constexpr int kXmlReadError = 600020010;  // "Error reading the XML data: ", then the parser's reason

}  // namespace VARN_M::texts
