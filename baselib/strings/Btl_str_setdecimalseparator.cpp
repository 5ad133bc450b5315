/*
 * Nested objects unwind in reverse order, each destructor writing back the separator its
 * constructor found in the shared settings.
 */
#include "baselib/strings/Btl_str_setdecimalseparator.h"

#include "platform/vcl/FormatSettings.h"

namespace BTL {

CSetDecimalSeparator::CSetDecimalSeparator(char separator) : saved_(GetFormatSettings().DecimalSeparator) {
    SetDecimalSeparatorSetting(static_cast<char16_t>(static_cast<unsigned char>(separator)));
}

CSetDecimalSeparator::~CSetDecimalSeparator() { SetDecimalSeparatorSetting(saved_); }

}  // namespace BTL
