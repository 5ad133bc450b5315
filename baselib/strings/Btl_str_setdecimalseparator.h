// Sets the process-wide decimal separator for the life of a block and restores it afterwards,
// so numbers for files, SQL and the instrument are written with a point whatever the locale.
#pragma once

namespace BTL {

class CSetDecimalSeparator {
public:
    explicit CSetDecimalSeparator(char separator);
    ~CSetDecimalSeparator();
    CSetDecimalSeparator(const CSetDecimalSeparator&) = delete;
    CSetDecimalSeparator& operator=(const CSetDecimalSeparator&) = delete;

private:
    // The whole separator that was in force, so that any character comes back exactly.
    char16_t saved_;
};

}  // namespace BTL
