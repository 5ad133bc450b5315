// Items of the host's menus, and the receivers of their commands.
#pragma once

#include "addin/AW_HostProxy.h"
#include "platform/vcl/UnicodeString.h"

namespace AW {

class CMenuItem;

// Has no virtual destructor: receivers are not owned through this interface.
class ACommandReceiver {
public:
    virtual void Execute(int) {}
    virtual void Click(CMenuItem*, int command) { Execute(command); }

protected:
    ~ACommandReceiver() = default;
};

class CMenuItem {
public:
    // Binding form: takes the handle, or makes a new host half for (0, true).
    CMenuItem(int hostHandle, bool create);
    // Menu form: a new host half with command and caption, inserted into the host menu when
    // both menu number and position are non-zero.
    CMenuItem(ACommandReceiver* receiver, int command, const UnicodeString& caption, int hostMenu, int position);
    virtual ~CMenuItem();
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;

    static CMenuItem* Create(ACommandReceiver* receiver, int command, const UnicodeString& caption, int hostMenu,
                             int position);
    CMenuItem* AddItem(ACommandReceiver* receiver, int command, const UnicodeString& caption);
    // Destroys an item the host does not own; owned items are the host's to destroy.
    static void Release(CMenuItem* item) noexcept;

    void InsertIn(int hostMenu, int position);
    void Add(CMenuItem* child);
    void* GetMenuItem();
    int GetOwner();
    void SetCommand(int command);
    void SetCaption(const UnicodeString& caption);
    void SetEnabled(bool enabled);
    int GetCommand();

    // The click road: asks the host for the command and hands it to the receiver.
    void OnClick();
    ACommandReceiver* Receiver() const { return receiver_; }

    int hostHandle = 0;

private:
    ACommandReceiver* receiver_ = nullptr;
};

}  // namespace AW
