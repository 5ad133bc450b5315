// Sounds: PlaySoundW plays a sound file or a "WAVE" resource of a module. Every call is recorded
// (tests see it); the sound is played only when ZENTA_SOUND_COMMAND names a player program (for
// example "paplay"), which is started without a shell with the sound file as its one argument.
// A resource is handed to it as a temporary file. An asynchronous sound plays while the caller
// goes on; a looping one starts its player again each time it ends, until it is stopped.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;

// A null sound stops what plays. False when the sound cannot be found (nothing plays then).
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);

namespace sound {

struct Call {
    std::u16string sound;  // empty for a stop
    HMODULE module = nullptr;
    DWORD flags = 0;
    bool found = false;  // the file or resource exists
};

std::vector<Call> Recorded();
void ClearRecorded();
// Stops a sound that still plays and waits for its player to end.
void StopAll();

}  // namespace sound
