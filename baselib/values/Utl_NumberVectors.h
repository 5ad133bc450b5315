// Vectors of 32-bit integers, 64-bit integers and doubles with their statistics and their comma
// texts (numbers separated by commas, doubles always with a point).
#pragma once

#include "baselib/values/Utl_GSimpleVector.h"
#include "platform/vcl/UnicodeString.h"

// A forward declaration is enough, since the list is used only through pointers here.
class TStrings;

namespace UTL {

// Adds no fields to the base vector, only statistics, list and text conversions, so the array
// handling and its rules are entirely those of GSimpleVector<int>.
class CIntVector : public GSimpleVector<int> {
public:
    CIntVector() = default;
    CIntVector(const CIntVector& other) = default;
    // A null pointer gives an empty vector; otherwise items, capacity and growth step are copied.
    explicit CIntVector(const CIntVector* other) {
        if (other) GSimpleVector<int>::operator=(*other);
    }
    // Makes n zeros, not a vector holding the number n; explicit prevents an int from turning into
    // a vector unnoticed.
    explicit CIntVector(int n) : GSimpleVector<int>(n) {}
    CIntVector(int n, int value) : GSimpleVector<int>(n, value) {}
    CIntVector(ECapacity tag, int capacity, int growthStep) : GSimpleVector<int>(tag, capacity, growthStep) {}
    // Throws EConvertError for a bad item; the base part is already built by then, so its
    // destructor frees the array.
    explicit CIntVector(const UnicodeString& commaText) { setCommaText(commaText); }
    CIntVector& operator=(const CIntVector& other) = default;

    int GetMaxValue() const;
    int GetMinValue() const;
    int GetSum() const;
    // A read that tolerates any index: on {5, 6}, AtOrDef(1, 0) gives 6, while indexes 2 and -1
    // give 0. The sign is tested before the cast, so a negative index is never taken for a large
    // one.
    int AtOrDef(int index, int def) const { return index >= 0 && unsigned(index) < size() ? (*this)[unsigned(index)] : def; }
    void SetObjects(const TStrings* list);
    void MoveObjectsTo(TStrings* list) const;
    UnicodeString getCommaText() const;
    // Raises EConvertError at the first item that is no integer; the items before it stay.
    void setCommaText(UnicodeString text);
};

// The 64-bit counterpart of CIntVector, without the list conversions and without a constructor
// from text; a comma text is loaded through setCommaText.
class CInt64Vector : public GSimpleVector<int64_t> {
public:
    CInt64Vector() = default;
    CInt64Vector(const CInt64Vector& other) = default;
    explicit CInt64Vector(const CInt64Vector* other) {
        if (other) GSimpleVector<int64_t>::operator=(*other);
    }
    explicit CInt64Vector(int n) : GSimpleVector<int64_t>(n) {}
    CInt64Vector(int n, int64_t value) : GSimpleVector<int64_t>(n, value) {}
    CInt64Vector(ECapacity tag, int capacity, int growthStep) : GSimpleVector<int64_t>(tag, capacity, growthStep) {}
    CInt64Vector& operator=(const CInt64Vector& other) = default;

    int64_t GetMaxValue() const;
    int64_t GetMinValue() const;
    int64_t GetSum() const;
    // Same bounds rule as in CIntVector, with a 64-bit fallback value.
    int64_t AtOrDef(int index, int64_t def) const {
        return index >= 0 && unsigned(index) < size() ? (*this)[unsigned(index)] : def;
    }
    UnicodeString getCommaText() const;
    void setCommaText(UnicodeString text);
};

// Inherited searches and comparisons test doubles for exact equality, so values that differ by a
// rounding error count as different items.
class CDoubleVector : public GSimpleVector<double> {
public:
    CDoubleVector() = default;
    CDoubleVector(const CDoubleVector& other) = default;
    explicit CDoubleVector(const CDoubleVector* other) {
        if (other) GSimpleVector<double>::operator=(*other);
    }
    explicit CDoubleVector(int n) : GSimpleVector<double>(n) {}
    CDoubleVector(int n, double value) : GSimpleVector<double>(n, value) {}
    CDoubleVector(ECapacity tag, int capacity, int growthStep) : GSimpleVector<double>(tag, capacity, growthStep) {}
    explicit CDoubleVector(const UnicodeString& commaText) { setCommaText(commaText); }
    CDoubleVector& operator=(const CDoubleVector& other) = default;

    double GetMaxValue() const;
    double GetMinValue() const;
    double GetSum() const;
    double GetSumOfSquares() const;
    double GetMean() const;
    double GetVariance() const;
    double GetTotalVariance() const;
    double GetStdDev() const;
    void GetMeanAndStdDev(double& mean, double& stdDev) const;
    double GetNorm() const;
    UnicodeString getCommaText() const;
    // Clears first and raises EConvertError at the first item that is no number, keeping those
    // before it.
    void setCommaText(UnicodeString text);
};

}  // namespace UTL
