// The platform's date and time: days since 1899-12-30 as a double; the fraction is the time.
#pragma once

#include <cstdint>

class TDateTime {
public:
    TDateTime() = default;
    TDateTime(double value) : Val(value) {}
    TDateTime(uint16_t year, uint16_t month, uint16_t day);
    TDateTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec);

    static TDateTime CurrentDate();
    static TDateTime CurrentTime();
    static TDateTime CurrentDateTime();

    operator double() const { return Val; }
    TDateTime& operator+=(double days) {
        Val += days;
        return *this;
    }
    TDateTime& operator-=(double days) {
        Val -= days;
        return *this;
    }

    void DecodeDate(uint16_t* year, uint16_t* month, uint16_t* day) const;
    void DecodeTime(uint16_t* hour, uint16_t* minute, uint16_t* second, uint16_t* msec) const;
    int DayOfWeek() const;  // 1 = Sunday, as the platform counts

    double Val = 0.0;
};

bool IsLeapYear(uint16_t year);
uint16_t DaysInAMonth(uint16_t year, uint16_t month);

// Raise EConvertError for a date or time that does not exist.
TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day);
TDateTime EncodeTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec);
bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& out);
bool TryEncodeTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec, TDateTime& out);
void DecodeDate(const TDateTime& dt, uint16_t& year, uint16_t& month, uint16_t& day);
void DecodeTime(const TDateTime& dt, uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& msec);

TDateTime Now();
TDateTime Date();
TDateTime Time();
