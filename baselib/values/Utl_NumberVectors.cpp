/*
 * Computes statistics over number vectors and converts the vectors to and from comma texts. The
 * statistics guard the empty vector with 0 and otherwise pass the raw array to the platform's math
 * routines, except for the 64-bit ones, which are worked out here. Reading a text clears the
 * vector, lets ReadItems cut and trim the pieces, and parses and appends them one by one. A piece
 * that does not parse ends in NotA, which raises EConvertError, so the numbers already appended
 * remain.
 */
#include "baselib/values/Utl_NumberVectors.h"

#include <string>

#include "baselib/values/Utl_ValueText.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"
#include "platform/vcl/Math.h"
#include "platform/vcl/StringList.h"

namespace UTL {

namespace {

// The items of a comma text, trimmed, up to the end or the first empty one.
template <class Add>
void ReadItems(const UnicodeString& text, Add add) {
    std::u16string rest = text.str();
    while (true) {
        size_t comma = rest.find(u',');
        UnicodeString item(comma == std::u16string::npos ? rest : rest.substr(0, comma));
        // For "4, 5" the first item is "4" and the rest " 5"; the blank goes with the Trim below.
        rest = comma == std::u16string::npos ? std::u16string() : rest.substr(comma + 1);
        item = item.Trim();
        // An empty item ends the list without an error: "7,,8" yields only 7, and a trailing comma
        // does no harm.
        if (item.IsEmpty()) return;
        add(item);
        if (comma == std::u16string::npos) return;
    }
}

// Takes 64 bits so that both integer vectors can share it.
UnicodeString Digits(int64_t v) { return UnicodeString(std::to_string(v).c_str()); }

// Builds the message around the trimmed item, for example 'x' is not a valid integer value, and
// never returns.
[[noreturn]] void NotA(const UnicodeString& item, const char16_t* what) {
    std::u16string message(u"'");
    message.append(item.view());
    message.append(u"' is not a valid ");
    message.append(what);
    throw EConvertError(UnicodeString(std::move(message)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CIntVector

int CIntVector::GetMaxValue() const { return empty() ? 0 : System::Math::MaxIntValue(data(), int(size())); }
// The 0 for an empty vector cannot be told from a real minimum of 0; callers that care must test
// empty() first.
int CIntVector::GetMinValue() const { return empty() ? 0 : System::Math::MinIntValue(data(), int(size())); }
int CIntVector::GetSum() const { return empty() ? 0 : System::Math::SumInt(data(), int(size())); }

// Reads the object slots of the list as plain integers stored in pointers; nothing is
// dereferenced. Only the low 32 bits of each slot are kept.
void CIntVector::SetObjects(const TStrings* list) {
    clear();
    // Reserving once for the whole list spares the loop any reallocation.
    reserve(unsigned(list->Count()));
    for (int i = 0; i < list->Count(); ++i)
        push_back(static_cast<int>(reinterpret_cast<intptr_t>(list->Objects(i))));
}

// Writes the numbers back into the object slots, the reverse of SetObjects; this vector keeps its
// items. The shorter side sets the limit, so surplus strings keep their objects and surplus
// numbers are skipped.
void CIntVector::MoveObjectsTo(TStrings* list) const {
    for (int i = 0; i < list->Count() && unsigned(i) < size(); ++i)
        list->Objects(i, reinterpret_cast<TObject*>(static_cast<intptr_t>((*this)[unsigned(i)])));
}

// Commas go only between items, so {1, -2} gives "1,-2" and an empty vector an empty text, which
// setCommaText reads back as empty.
UnicodeString CIntVector::getCommaText() const {
    UnicodeString s;
    for (unsigned i = 0; i < size(); ++i) {
        if (i > 0) s += u',';
        s += Digits((*this)[i]);
    }
    return s;
}

void CIntVector::setCommaText(UnicodeString text) {
    clear();
    ReadItems(text, [this](const UnicodeString& item) {
        int32_t v = 0;
        if (!vcl::ParseInt32(item.view(), v)) NotA(item, u"integer value");
        push_back(v);
    });
}

// ---------------------------------------------------------------------------------------------
// CInt64Vector

int64_t CInt64Vector::GetMaxValue() const { return empty() ? 0 : (*this)[unsigned(IndexOfMaxValue())]; }
// The empty test must precede the lookup, because IndexOfMinValue returns -1 then, which would
// become a huge unsigned index.
int64_t CInt64Vector::GetMinValue() const { return empty() ? 0 : (*this)[unsigned(IndexOfMinValue())]; }

int64_t CInt64Vector::GetSum() const {
    uint64_t s = 0;
    // Adds in unsigned arithmetic, where overflow is defined to wrap; signed overflow would be
    // undefined. The largest value plus 1 thus comes out as the smallest.
    for (int64_t v : *this) s += static_cast<uint64_t>(v);
    return static_cast<int64_t>(s);
}

UnicodeString CInt64Vector::getCommaText() const {
    UnicodeString s;
    for (unsigned i = 0; i < size(); ++i) {
        if (i > 0) s += u',';
        s += Digits((*this)[i]);
    }
    return s;
}

// The old items are dropped before parsing starts, so a bad item does not bring them back.
void CInt64Vector::setCommaText(UnicodeString text) {
    clear();
    ReadItems(text, [this](const UnicodeString& item) {
        int64_t v = 0;
        if (!vcl::ParseInt64(item.view(), v)) NotA(item, u"integer value");
        push_back(v);
    });
}

// ---------------------------------------------------------------------------------------------
// CDoubleVector

double CDoubleVector::GetMaxValue() const { return empty() ? 0 : System::Math::MaxValue(data(), int(size())); }
double CDoubleVector::GetMinValue() const { return empty() ? 0 : System::Math::MinValue(data(), int(size())); }
double CDoubleVector::GetSum() const { return empty() ? 0 : System::Math::Sum(data(), int(size())); }
double CDoubleVector::GetSumOfSquares() const {
    return empty() ? 0 : System::Math::SumOfSquares(data(), int(size()));
}
double CDoubleVector::GetMean() const { return empty() ? 0 : System::Math::Mean(data(), int(size())); }
double CDoubleVector::GetVariance() const { return empty() ? 0 : System::Math::Variance(data(), int(size())); }
double CDoubleVector::GetTotalVariance() const {
    return empty() ? 0 : System::Math::TotalVariance(data(), int(size()));
}
double CDoubleVector::GetStdDev() const { return empty() ? 0 : System::Math::StdDev(data(), int(size())); }

// Gives both figures from one call; an empty vector sets both outputs to 0, so they are assigned
// on either path.
void CDoubleVector::GetMeanAndStdDev(double& mean, double& stdDev) const {
    if (empty()) {
        mean = stdDev = 0;
        return;
    }
    System::Math::MeanAndStdDev(data(), int(size()), mean, stdDev);
}

double CDoubleVector::GetNorm() const { return empty() ? 0 : System::Math::Norm(data(), int(size())); }

// Written and read with a point, whatever the user's separator; the process-wide setting is
// not touched.
UnicodeString CDoubleVector::getCommaText() const {
    UnicodeString s;
    for (unsigned i = 0; i < size(); ++i) {
        if (i > 0) s += u',';
        // The point is essential here: with a comma as decimal separator 1.5 would be written
        // "1,5" and read back as the two items 1 and 5.
        s += valuetext::FloatToStr((*this)[i], u'.');
    }
    return s;
}

void CDoubleVector::setCommaText(UnicodeString text) {
    clear();
    ReadItems(text, [this](const UnicodeString& item) {
        long double v = 0;
        if (!valuetext::ToFloatWithPoint(item, v)) NotA(item, u"floating point value");
        // The platform reader delivers a long double, which is rounded to double on storing.
        push_back(static_cast<double>(v));
    });
}

}  // namespace UTL
