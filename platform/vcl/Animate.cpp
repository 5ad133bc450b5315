/*
 * Guards the playing flag with a check for a file name and publishes three of the settings by
 * name.
 */
#include "platform/vcl/Animate.h"

#include "platform/vcl/Exceptions.h"

TAnimate::TAnimate(TComponent* owner) : TWinControl(owner) { SetBoundsRaw(0, 0, 100, 80); }

void TAnimate::SetActive(bool v) {
    // The check comes before the assignment, so a refused start leaves active_ as it was; stopping
    // needs no file.
    if (v && fileName_.IsEmpty()) throw EInvalidOperation(u"The animation has no file to play");
    active_ = v;
}

UnicodeString TAnimate::Describe() const {
    return UnicodeString(active_ ? u"(playing " : u"(animation ") + fileName_ + u")";
}

namespace {
const bool kProps = (Published<TAnimate>()
                         .Prop("FileName", &TAnimate::GetFileName, &TAnimate::SetFileName)
                         .Prop("Active", &TAnimate::GetActive, &TAnimate::SetActive)
                         .Prop("Repetitions", &TAnimate::GetRepetitions, &TAnimate::SetRepetitions),
                     true);
}  // namespace
