// The grid library's look and feel: look-and-feel objects that controls own, the painters
// manager that knows every painter by name (the skins the library carries and the adapter
// "VCLStyle" that paints in the active VCL style), and the application's one skin controller.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnicodeString.h"

// The platform's reference-counted object: it frees itself when the last reference goes.
class TInterfacedObject {
public:
    virtual ~TInterfacedObject() = default;
    int AddRef() { return ++refCount_; }
    int Release() {
        int left = --refCount_;
        if (left == 0) delete this;
        return left;
    }
    int RefCount() const { return refCount_; }

private:
    int refCount_ = 0;
};

class TcxLookAndFeel;

enum TcxLookAndFeelValue { lfvKind, lfvNativeStyle, lfvSkinName, lfvScrollbarMode };
using TcxLookAndFeelValues = TSet<TcxLookAndFeelValue>;

class IcxLookAndFeelNotificationListener {
public:
    virtual ~IcxLookAndFeelNotificationListener() = default;
    virtual TObject* GetObject() = 0;
    virtual void MasterLookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed) = 0;
    virtual void MasterLookAndFeelDestroying(TcxLookAndFeel* sender) = 0;
};

class IcxLookAndFeelNotificationListener2 {
public:
    virtual ~IcxLookAndFeelNotificationListener2() = default;
    virtual void MasterLookAndFeelBeginChange(TcxLookAndFeel* sender) = 0;
    virtual void MasterLookAndFeelEndChange(TcxLookAndFeel* sender) = 0;
};

class TcxLookAndFeel : public TPersistent {
    ZENTA_CLASS(TcxLookAndFeel, TPersistent)
public:
    explicit TcxLookAndFeel(TComponent* owner = nullptr) : owner_(owner) {}
    // Tells every listener that it goes.
    ~TcxLookAndFeel() override;
    TComponent* GetOwner() const { return owner_; }

    UnicodeString GetSkinName() const { return skinName_; }
    void SetSkinName(const UnicodeString& v);
    bool GetNativeStyle() const { return nativeStyle_; }
    void SetNativeStyle(bool v);
    TcxLookAndFeelValues AssignedValues;

    void BeginUpdate();
    void EndUpdate();
    void AddChangeListener(IcxLookAndFeelNotificationListener* listener);
    void RemoveChangeListener(IcxLookAndFeelNotificationListener* listener);
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    void Changed(TcxLookAndFeelValue value);
    TComponent* owner_;
    UnicodeString skinName_;
    bool nativeStyle_ = false;
    int updates_ = 0;
    TcxLookAndFeelValues pending_;
    std::vector<IcxLookAndFeelNotificationListener*> listeners_;
};

class TcxCustomLookAndFeelPainter {
public:
    explicit TcxCustomLookAndFeelPainter(UnicodeString name) : name_(std::move(name)) {}
    virtual ~TcxCustomLookAndFeelPainter() = default;
    UnicodeString LookAndFeelName() const { return name_; }

private:
    UnicodeString name_;
};

class TdxSkinLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
public:
    using TcxCustomLookAndFeelPainter::TcxCustomLookAndFeelPainter;
};

// Starts with the standard painters, the skins carried as resources and the "VCLStyle" adapter.
class TcxLookAndFeelPaintersManager {
public:
    TcxLookAndFeelPaintersManager();
    int Count() const { return static_cast<int>(painters_.size()); }
    TcxCustomLookAndFeelPainter* Items(int index) const { return painters_.at(static_cast<size_t>(index)).get(); }
    // Null when no painter has that name.
    TcxCustomLookAndFeelPainter* GetPainter(const UnicodeString& name) const;
    void Register(std::unique_ptr<TcxCustomLookAndFeelPainter> painter);
    // Drops every painter (tests of a platform without skins).
    void Clear() { painters_.clear(); }

private:
    std::vector<std::unique_ptr<TcxCustomLookAndFeelPainter>> painters_;
};

TcxLookAndFeelPaintersManager* cxLookAndFeelPaintersManager();

// The skin the grid controls take unless their own look and feel says otherwise.
class TdxSkinController : public TComponent {
    ZENTA_CLASS(TdxSkinController, TComponent)
public:
    explicit TdxSkinController(TComponent* owner = nullptr) : TComponent(owner) {}
    UnicodeString GetSkinName() const { return skinName_; }
    void SetSkinName(const UnicodeString& v) { skinName_ = v; }
    bool GetNativeStyle() const { return nativeStyle_; }
    void SetNativeStyle(bool v) { nativeStyle_ = v; }
    void BeginUpdate() { ++updates_; }
    void EndUpdate() { --updates_; }
    int UpdateDepth() const { return updates_; }

private:
    UnicodeString skinName_;
    bool nativeStyle_ = true;
    int updates_ = 0;
};
