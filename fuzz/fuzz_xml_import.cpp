// Any bytes as a data set: parsed with the encoding they name, collected into the node list,
// written back and built into the complete data set. Nothing may crash, leak or overflow, and a
// text that was read must be written out and read again to the same number of nodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "xml/VARN_M_Xml_Import.h"
#include "xml/XML_XMLReadWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AnsiString text(std::string(reinterpret_cast<const char*>(data), size));
    XML::CXMLReadWriter reader;
    if (!reader.ReadXml(text, false)) return 0;

    UnicodeString written;
    reader.WriteXml(u"1.0", u"utf-8", written, u"yes", reader.Nodes());
    if (!written.IsEmpty()) {
        XML::CXMLReadWriter again;
        // Content attributes ("#text") are no XML names, so only a list without them is written.
        if (!again.ReadXml(AnsiString(written.ToUtf8()), false)) std::abort();
        if (again.Nodes().size() != reader.Nodes().size()) std::abort();
    }

    VARN_M::CCompleteXMLObject dataSet;
    VARN_M::CXml_Import import;
    import.SetNodes(reader.TakeNodes());
    import.SetTranslations({{u"1", u"one"}, { u"A", u"" }});
    import.BuildObjects(dataSet);
    return 0;
}
