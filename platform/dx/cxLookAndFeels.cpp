/*
 * Spreads look-and-feel changes to registered listeners and keeps the list of painters found by
 * name. A setter that really changes a value records it in a pending set, which goes out at once
 * or, inside BeginUpdate and EndUpdate, once at the outermost end. Listeners are plain pointers,
 * with a reference held on the counted ones from registration to removal.
 */
#include "platform/dx/cxLookAndFeels.h"

#include <algorithm>
#include <memory>

namespace {

// A listener list holds a reference to every reference-counted listener, as an interface
// reference would, so a listener lives as long as some list names it.
void Hold(IcxLookAndFeelNotificationListener* l) {
    // A listener that is not reference-counted gets no hold here, so it has to be removed before
    // it dies.
    if (auto* counted = dynamic_cast<TInterfacedObject*>(l)) counted->AddRef();
}

void Drop(IcxLookAndFeelNotificationListener* l) {
    if (auto* counted = dynamic_cast<TInterfacedObject*>(l)) counted->Release();
}

}  // namespace

TcxLookAndFeel::~TcxLookAndFeel() {
    // A listener may leave while it hears of the end: walk a copy.
    std::vector<IcxLookAndFeelNotificationListener*> listeners = listeners_;
    for (auto* l : listeners) l->MasterLookAndFeelDestroying(this);
    // Listeners that removed themselves during the walk were already released. Emptying the member
    // before releasing the rest means a listener whose destructor calls RemoveChangeListener finds
    // nothing and is not released twice.
    std::vector<IcxLookAndFeelNotificationListener*> left;
    left.swap(listeners_);
    for (auto* l : left) Drop(l);
}

void TcxLookAndFeel::SetSkinName(const UnicodeString& v) {
    if (skinName_ == v) return;
    skinName_ = v;
    Changed(lfvSkinName);
}

void TcxLookAndFeel::SetNativeStyle(bool v) {
    if (nativeStyle_ == v) return;
    nativeStyle_ = v;
    Changed(lfvNativeStyle);
}

void TcxLookAndFeel::BeginUpdate() {
    if (updates_++ == 0)
        for (auto* l : listeners_)
            if (auto* l2 = dynamic_cast<IcxLookAndFeelNotificationListener2*>(l)) l2->MasterLookAndFeelBeginChange(this);
}

void TcxLookAndFeel::EndUpdate() {
    // With two nested BeginUpdate calls, the first EndUpdate takes the depth from 2 to 1 and
    // returns; the second reaches 0 and reports. An unmatched call is ignored.
    if (updates_ == 0 || --updates_ > 0) return;
    if (!pending_.Empty())
        for (auto* l : listeners_) l->MasterLookAndFeelChanged(this, pending_);
    pending_ = {};
    for (auto* l : listeners_)
        if (auto* l2 = dynamic_cast<IcxLookAndFeelNotificationListener2*>(l)) l2->MasterLookAndFeelEndChange(this);
}

void TcxLookAndFeel::Changed(TcxLookAndFeelValue value) {
    // A set, so a value changed twice within one update is reported once.
    pending_ << value;
    if (updates_ > 0) return;
    for (auto* l : listeners_) l->MasterLookAndFeelChanged(this, pending_);
    pending_ = {};
}

void TcxLookAndFeel::AddChangeListener(IcxLookAndFeelNotificationListener* listener) {
    // One entry per listener keeps one reference per listener, matching the single release on
    // removal.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
        Hold(listener);
    }
}

void TcxLookAndFeel::RemoveChangeListener(IcxLookAndFeelNotificationListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // Comes last because it may delete the listener.
    Drop(listener);
}

TcxLookAndFeelPaintersManager::TcxLookAndFeelPaintersManager() {
    for (const char16_t* name : {u"Standard", u"Flat", u"UltraFlat", u"Office11"})
        Register(std::make_unique<TcxCustomLookAndFeelPainter>(name));
    for (const char16_t* skin :
         {u"Black", u"Blueprint", u"Caramel", u"Darkroom", u"HighContrast", u"Lilian", u"MetropolisDark",
          u"Office2013DarkGray", u"Office2013LightGray", u"Office2016Colorful", u"Seven", u"Sharp", u"Silver",
          u"Springtime", u"TheBezier", u"VisualStudio2013Blue", u"VisualStudio2013Dark", u"VisualStudio2013Light"})
        Register(std::make_unique<TdxSkinLookAndFeelPainter>(skin));
    Register(std::make_unique<TcxCustomLookAndFeelPainter>(u"VCLStyle"));
}

TcxCustomLookAndFeelPainter* TcxLookAndFeelPaintersManager::GetPainter(const UnicodeString& name) const {
    // The first match in registration order wins, so a painter registered later under a taken name
    // is not found here.
    for (const auto& p : painters_)
        if (p->LookAndFeelName() == name) return p.get();
    return nullptr;
}

void TcxLookAndFeelPaintersManager::Register(std::unique_ptr<TcxCustomLookAndFeelPainter> painter) {
    painters_.push_back(std::move(painter));
}

TcxLookAndFeelPaintersManager* cxLookAndFeelPaintersManager() {
    static TcxLookAndFeelPaintersManager manager;
    return &manager;
}
