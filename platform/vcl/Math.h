// The statistics functions of the platform's math unit, over an array of count values.
#pragma once

#include <cstdint>

namespace System::Math {

double MaxValue(const double* data, int count);
double MinValue(const double* data, int count);
double Sum(const double* data, int count);
double SumOfSquares(const double* data, int count);
double Mean(const double* data, int count);
// Sum of squared deviations from the mean.
double TotalVariance(const double* data, int count);
// Sample variance: total variance / (count - 1); 0 for fewer than two values.
double Variance(const double* data, int count);
double StdDev(const double* data, int count);
void MeanAndStdDev(const double* data, int count, double& mean, double& stdDev);
double Norm(const double* data, int count);

int MaxIntValue(const int* data, int count);
int MinIntValue(const int* data, int count);
// Wraps around on overflow, as 32-bit arithmetic does.
int SumInt(const int* data, int count);

}  // namespace System::Math
