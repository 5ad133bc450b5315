// The host's standard-measuring codes of instrument results, in one table per measurement
// function: each row tests the upper-cased result variable and gives the code. Both imports read
// these rows: the data-set import for the code alone, the installation-test import's converters
// for the code and how the result is shown (designation prefix, unit, extra value field). Where the
// two imports file a variable differently, a row says which of them reads it.
#pragma once

#include <cstddef>

#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

enum EStdMeasuringReader : unsigned { kDataSetImport = 1, kInstTestImport = 2, kBothImports = 3 };

struct CStdMeasuringRow {
    enum ETest { Contains, Equals };
    enum ECaption { NoCaption, Literal, StdText, LangText };
    unsigned readers = kBothImports;
    // The row holds when the variable contains (or equals) one of these ...
    const char16_t* any[3] = {nullptr, nullptr, nullptr};
    // ... and also contains this one.
    const char16_t* also = nullptr;
    ETest test = Contains;
    int code = 0;
    // Chooses the code instead of `code` (by the conductor or the factor); may be null.
    int (*codeOf)(const UnicodeString& variable, int factorCode, int conductorIndex) = nullptr;
    // What the installation-test import shows of the result.
    const char16_t* prefix = u"";
    // Units that contain the first text are converted to the second.
    const char16_t* unitContains = nullptr;
    const char16_t* unitTarget = nullptr;
    // A code from 1000000 up is an extra value field: defined with this caption.
    ECaption caption = NoCaption;
    const char16_t* captionText = nullptr;
    int captionNumber = 0;
    bool rampSuffix = false;
};

struct CStdMeasuringTable {
    const CStdMeasuringRow* rows;
    size_t count;
};

// A test on the upper-cased measurement type (its keyword), which chooses the function.
struct CKeywordTest {
    enum ETest { Contains, Equals, BeginsWith };
    ETest test;
    const char16_t* keys[3];
};

bool Holds(const CKeywordTest& test, const UnicodeString& keyword);

namespace StdMeasuring {

const CStdMeasuringTable& Riso();
const CStdMeasuringTable& Reiso();
const CStdMeasuringTable& Uiso();
const CStdMeasuringTable& Rlo();
const CStdMeasuringTable& Imd();
const CStdMeasuringTable& RcmUidn();
const CStdMeasuringTable& If();
const CStdMeasuringTable& Idn();
const CStdMeasuringTable& Re();
const CStdMeasuringTable& ReBat();
const CStdMeasuringTable& Zln();
const CStdMeasuringTable& Zlpe();
const CStdMeasuringTable& Zst();
const CStdMeasuringTable& U();
const CStdMeasuringTable& Ures();
const CStdMeasuringTable& Zaehler();
const CStdMeasuringTable& Zange();
const CStdMeasuringTable& Il();
const CStdMeasuringTable& HvAc();

// The first row of the table that this import reads and that holds for the upper-cased variable.
const CStdMeasuringRow* Find(const CStdMeasuringTable& table, EStdMeasuringReader reader,
                             const UnicodeString& upperVariable);

// The row's code for this variable, factor code and conductor index.
int CodeOf(const CStdMeasuringRow& row, const UnicodeString& upperVariable, int factorCode, int conductorIndex);

}  // namespace StdMeasuring

}  // namespace VARN_M
