// The .zrq container: a zip archive holding one document's text as its only entry "backup.zr",
// protected with the container password.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

// The entry that holds the document.
inline constexpr const char16_t* kContainerEntryName = u"backup.zr";

// The default of the container password. Containers already stored are protected with it, so
// it stays the value when nothing else is configured. Never log or show it.
extern const char kDefaultContainerPassword[];
// The container password in force, for writer and reader alike: the setting "Container
// password" of the add-in's settings file; the default when no host is bound (build tools).
AnsiString GetContainerPassword();

// The most a container's text may inflate to, in MB: the setting "Max. container size (MB)" of
// "SPECIFIC", far above any real data set by default; held to 1 to 2047 MB, since a text's
// length is an int. The default when no host is bound.
inline constexpr const char16_t* kContainerLimitKey = u"Max. container size (MB)";
inline constexpr int kDefaultContainerLimitMB = 512;
inline constexpr int kHighestContainerLimitMB = 2047;
int ContainerLimitMB();

// The archive name for a target name: an extension "xml" or "orq" becomes "zrq"; folders and
// the rest of the name are kept.
UnicodeString ContainerFileName(const UnicodeString& target);

// Writes the text as a container under the target's container name, through the given scratch
// file (deleted again in every case). True when the container was written. Raises the platform's
// file exception when the scratch file cannot be written; no archive is made then.
bool WriteContainerFileVia(const UnicodeString& text, const UnicodeString& target, const UnicodeString& scratchFile);

// The same through the working folder's scratch file "Temp_File.zr".
bool WriteContainerFile(const UnicodeString& text, const UnicodeString& target);
// Stores the 8-bit text as a container under the file name (renamed as above).
bool SaveDataFile(const AnsiString& text, const UnicodeString& fileName);

// The text of the entry "backup.zr" (found without regard to case) up to its first zero byte;
// empty when the file does not exist, is no container, has no such entry or cannot be unpacked.
// A container that was stored with the default password still opens under another configured
// one; one that opens with neither is reported to the user (texts::kContainerPasswordWrong, the file's name,
// never a password) and gives empty text too. So is one whose entry is larger than
// ContainerLimitMB or does not fit in memory (texts::kContainerTooLarge), and one compressed with a method
// the reader lacks (texts::kContainerMethodUnsupported); reading never raises.
AnsiString ReadContainerFile(const UnicodeString& fileName);
// The same; told becomes true when the user was shown why the text is empty.
AnsiString ReadContainerFile(const UnicodeString& fileName, bool& told);

// The content of a data file, chosen by its upper-cased file name (folders do not count): ".ZRQ"
// a container's text,
// ".XML" or ".ORQ" the whole file (EFOpenError when it cannot be opened; empty, with the message
// of texts::kContainerTooLarge, when it is larger than ContainerLimitMB or memory), anything else empty.
AnsiString LoadDataFileText(const UnicodeString& fileName);
// The same; told becomes true when the user was shown why the text is empty.
AnsiString LoadDataFileText(const UnicodeString& fileName, bool& told);

}  // namespace VARN_M
