// Menu utilities: showing, enabling, checking and filling the items of a menu, tidying its
// separators and giving items access keys. The children of an item are its submenu's items.
#pragma once

#include "platform/vcl/Menus.h"
#include "platform/vcl/StringList.h"

namespace BTL {

void ShowEnableMenuItem(TMenuItem* item, bool visible, bool enabled);
inline void ShowEnableMenuItem(TMenuItem* item, bool on) { ShowEnableMenuItem(item, on, on); }
void ShowEnableMenuItem(TMenuItem* item);
void ShowEnableMenuItemEx(TMenuItem* item);
bool HasVisibleMenuItems(TMenuItem* item);
void EnableMenuItems(TMenuItem* item, bool enable);
void ShowEnableMenuItems(TMenuItem* item, bool show);
void ShowEnableMenuItems(TMenuItem* item, bool show, bool enable);
void ShowEnableMenuItems(TMenu* menu, bool show);
void MarkMenuItems(TMenuItem* item, bool checked);
// No separator at the top, none twice in a row, none at the end.
void RethinkMenuSeparators(TMenuItem* item);
void ShowEnableMenuSeparator(TMenuItem* separator);
// An access key for every child without one; g, j, y and the underscore are never chosen.
void InsertShortCuts(TMenuItem* item);
void SetMenuItems(TMenuItem* item, TStrings* strings, const TNotifyEvent& onClick, bool radioItem,
                  unsigned char groupIndex);
void CheckMenuItem(TMenuItem* item, const UnicodeString& caption);
UnicodeString GetCheckedMenuItem(TMenuItem* item);
void DeleteAllMenuItems(TMenuItem* item);

}  // namespace BTL
