/*
 * Computes extremes, sums, means and spreads of plain arrays and keeps no state between calls. The
 * extremes and Mean refuse a count of zero or less through Require, while the sums and spreads
 * answer 0 for it. StdDev builds on Variance, which builds on TotalVariance.
 */
#include "platform/vcl/Math.h"

#include <cmath>

#include "platform/vcl/Exceptions.h"

namespace System::Math {

namespace {

void Require(int count) {
    if (count <= 0) throw EArgumentException(u"Statistics need at least one value");
}

}  // namespace

double MaxValue(const double* data, int count) {
    Require(count);
    double m = data[0];
    for (int i = 1; i < count; ++i)
        if (data[i] > m) m = data[i];
    return m;
}

double MinValue(const double* data, int count) {
    Require(count);
    double m = data[0];
    for (int i = 1; i < count; ++i)
        if (data[i] < m) m = data[i];
    return m;
}

double Sum(const double* data, int count) {
    // Summing in long double loses less to rounding where that type is wider than double.
    long double s = 0;
    for (int i = 0; i < count; ++i) s += data[i];
    return static_cast<double>(s);
}

double SumOfSquares(const double* data, int count) {
    long double s = 0;
    for (int i = 0; i < count; ++i) s += static_cast<long double>(data[i]) * data[i];
    return static_cast<double>(s);
}

double Mean(const double* data, int count) {
    Require(count);
    return Sum(data, count) / count;
}

double TotalVariance(const double* data, int count) {
    if (count <= 0) return 0;
    // Two passes, the mean first and then the deviations from it: 1, 2, 3, 4 have the mean 2.5 and
    // give 2.25 + 0.25 + 0.25 + 2.25 = 5, from which Variance makes 5 / 3.
    long double mean = 0;
    for (int i = 0; i < count; ++i) mean += data[i];
    mean /= count;
    long double s = 0;
    for (int i = 0; i < count; ++i) s += (data[i] - mean) * (data[i] - mean);
    return static_cast<double>(s);
}

double Variance(const double* data, int count) {
    if (count < 2) return 0;
    return TotalVariance(data, count) / (count - 1);
}

double StdDev(const double* data, int count) { return std::sqrt(Variance(data, count)); }

void MeanAndStdDev(const double* data, int count, double& mean, double& stdDev) {
    // An empty array gives 0 here, where Mean by itself would raise.
    mean = count > 0 ? Mean(data, count) : 0;
    stdDev = StdDev(data, count);
}

double Norm(const double* data, int count) { return std::sqrt(SumOfSquares(data, count)); }

int MaxIntValue(const int* data, int count) {
    Require(count);
    int m = data[0];
    for (int i = 1; i < count; ++i)
        if (data[i] > m) m = data[i];
    return m;
}

int MinIntValue(const int* data, int count) {
    Require(count);
    int m = data[0];
    for (int i = 1; i < count; ++i)
        if (data[i] < m) m = data[i];
    return m;
}

int SumInt(const int* data, int count) {
    // Unsigned, because signed overflow is undefined in C++: 2147483647 + 1 comes out as
    // -2147483648.
    uint32_t s = 0;
    for (int i = 0; i < count; ++i) s += static_cast<uint32_t>(data[i]);
    return static_cast<int>(s);
}

}  // namespace System::Math
