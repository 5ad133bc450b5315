// The primary skin and the look-and-feel objects subscribed to it.
#pragma once

#include <set>

#include "platform/dx/cxLookAndFeels.h"

class TStrings;

namespace VclStyles {

using CLookAndFeelSet = std::set<TcxLookAndFeel*>;

class CPrimarySkinManager {
public:
    // Drops a look-and-feel from the subscription when it goes.
    class TLookAndFeelListener : public TInterfacedObject,
                                 public IcxLookAndFeelNotificationListener,
                                 public IcxLookAndFeelNotificationListener2 {
    public:
        TObject* GetObject() override { return nullptr; }
        void MasterLookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) override {}
        void MasterLookAndFeelDestroying(TcxLookAndFeel* sender) override { UnsubscribeLookAndFeel(sender); }
        void MasterLookAndFeelBeginChange(TcxLookAndFeel*) override {}
        void MasterLookAndFeelEndChange(TcxLookAndFeel*) override {}
    };

    static int GetSkinNames(TStrings* list);
    static int GetSkinIndex(TStrings* list);
    // A name equal to the current one changes nothing.
    static void SetSkin(const UnicodeString& skinName);
    static UnicodeString GetSkinName() { return SkinName; }
    static void SubscribeLookAndFeel(TcxLookAndFeel* lookAndFeel);
    static void UnsubscribeLookAndFeel(TcxLookAndFeel* lookAndFeel);

    static UnicodeString SkinName;
    static CLookAndFeelSet ChangeListener;
    static TLookAndFeelListener* LookAndFeelListener;
};

}  // namespace VclStyles
