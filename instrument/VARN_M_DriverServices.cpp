#include "instrument/VARN_M_DriverServices.h"

#include <string>

#include "platform/ui/UiDriver.h"

namespace VARN_M {
namespace {

std::unique_ptr<IDriverServices>& Slot() {
    static std::unique_ptr<IDriverServices> s = std::make_unique<CDefaultDriverServices>();
    return s;
}

}  // namespace

IDriverServices& Services() { return *Slot(); }

std::unique_ptr<IDriverServices> InstallServices(std::unique_ptr<IDriverServices> services) {
    std::unique_ptr<IDriverServices> old = std::move(Slot());
    Slot() = services ? std::move(services) : std::make_unique<CDefaultDriverServices>();
    return old;
}

UnicodeString CDefaultDriverServices::Text(int number) {
    std::string text = "[";
    text += std::to_string(number);
    text += "]";
    return UnicodeString(text.c_str());
}

void CDefaultDriverServices::ProcessMessages() { ui::Current().ProcessMessages(); }

CTesterIdentity& TesterIdentity() {
    static CTesterIdentity identity;
    return identity;
}

AnsiString& TesterOrderNumber() {
    static AnsiString orderNumber;
    return orderNumber;
}

}  // namespace VARN_M
