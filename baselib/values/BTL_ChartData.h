// The model behind charts: series of one to three coordinates per point, and chart data that
// owns its series and answers the extremes of each coordinate; extremes are computed on demand
// and kept until cleared.
#pragma once

#include <cfloat>

#include "baselib/values/Utl_GSimpleVector.h"
#include "baselib/values/Utl_NumberVectors.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

class AChartSeries {
public:
    enum EType { tNone = 0, tX = 1, tXY = 2, tXYZ = 3 };

    AChartSeries();
    AChartSeries(const AChartSeries& other);
    AChartSeries& operator=(const AChartSeries& other);
    virtual ~AChartSeries() = default;

    void ClearValues();
    void AddX(double x);
    void AddXY(double x, double y);
    void AddXYZ(double x, double y, double z);
    bool Contains(EType type) const;
    EType getType() const { return type_; }
    void ClearMinMaxValues();

    double GetMinXValue() const { return GetMinValue(0); }
    double GetMinYValue() const { return GetMinValue(1); }
    double GetMinZValue() const { return GetMinValue(2); }
    double GetMaxXValue() const { return GetMaxValue(0); }
    double GetMaxYValue() const { return GetMaxValue(1); }
    double GetMaxZValue() const { return GetMaxValue(2); }
    double GetMinValue(int axis) const;
    double GetMaxValue(int axis) const;
    double GetMinValue(int axis, const UTL::CDoubleVector& list) const;
    double GetMaxValue(int axis, const UTL::CDoubleVector& list) const;

    UnicodeString getXCommaText() const { return x_.getCommaText(); }
    UnicodeString getYCommaText() const { return y_.getCommaText(); }
    UnicodeString getZCommaText() const { return z_.getCommaText(); }
    const UTL::CDoubleVector& X() const { return x_; }
    const UTL::CDoubleVector& Y() const { return y_; }
    const UTL::CDoubleVector& Z() const { return z_; }

    // Kept and copied for derived classes, which give them their meaning.
    UnicodeString Text;
    int Number = 0;

private:
    const UTL::CDoubleVector& List(int axis) const { return axis == 0 ? x_ : (axis == 1 ? y_ : z_); }

    EType type_ = tNone;
    UTL::CDoubleVector x_, y_, z_;
    mutable double min_[3];
    mutable double max_[3];
};

class AChartData {
public:
    AChartData();
    // The series are not copied here: only the concrete class can make series of its type,
    // so its copy constructor calls CopySeriesFrom.
    AChartData(const AChartData& other);
    AChartData& operator=(const AChartData& other);
    virtual ~AChartData();

    // A new series of the concrete type: a copy of the given one, or empty for null.
    virtual AChartSeries* NewSeries(const AChartSeries* source);
    virtual void SaveToFile(const UnicodeString& fileName) const;
    virtual void LoadFromFile(const UnicodeString& fileName);

    void AddSeries(const UTL::GSimpleVector<AChartSeries*>& series);
    AChartSeries* AddSeries();
    void ClearSeries();
    int getSeriesCount() const { return static_cast<int>(series_.size()); }
    AChartSeries* getSeries(int index) const { return series_[static_cast<unsigned>(index)]; }
    const UTL::GSimpleVector<AChartSeries*>& Series() const { return series_; }

    void ClearMinMaxValues();
    double GetMinValue(int axis) const;
    double GetMaxValue(int axis) const;
    double GetMinXValue() const { return GetMinValue(0); }
    double GetMinYValue() const { return GetMinValue(1); }
    double GetMinZValue() const { return GetMinValue(2); }
    double GetMaxXValue() const { return GetMaxValue(0); }
    double GetMaxYValue() const { return GetMaxValue(1); }
    double GetMaxZValue() const { return GetMaxValue(2); }

    UnicodeString Text1, Text2;
    int Number1 = 0, Number2 = 0;
    UnicodeString Text3, Text4, Text5;

protected:
    void CopySeriesFrom(const AChartData& other) { AddSeries(other.series_); }

private:
    void CopyFields(const AChartData& other);

    UTL::GSimpleVector<AChartSeries*> series_;
    mutable double min_[3];
    mutable double max_[3];
};

}  // namespace BTL
