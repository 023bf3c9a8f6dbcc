#pragma once
// The sound module's interface: what the program and the module
// "lotora-sound.so" (sound/SoundModule.cpp) agree on.
//
// The sound code lives in a module of its own, loaded at the first sound, so
// that Qt Multimedia and the audio libraries it pulls in (the PulseAudio
// client, the codec libraries) are not loaded while the program starts. The
// module exports one C function, kSoundModuleEntry, which returns its table
// of functions for the interface version asked for, or null when it does
// not speak that version. Plain C types only: the module shares no classes
// with the program.

// Bump when TSoundFunctions changes; an older module then answers null and
// the program stays silent instead of calling into a table it misreads.
constexpr int kSoundModuleVersion = 1;

// The exported entry: const TSoundFunctions *lotora_sound_functions(int version).
constexpr const char *kSoundModuleEntry = "lotora_sound_functions";

// The module's file name, beside the program (a build folder, a portable
// copy) or in <prefix>/lib/lotora/ for a program in <prefix>/bin/.
constexpr const char *kSoundModuleFile = "lotora-sound.so";

// The state of the last sound asked for.
enum TSoundStatus : int {
    SoundNone = 0,    // nothing asked for yet
    SoundLoading = 1, // the file is being read
    SoundReady = 2,   // read, playing or played
    SoundError = 3,   // the file could not be read or played
};

struct TSoundFunctions {
    // The system has an audio output device.
    bool (*OutputAvailable)();
    // Stops any sound, then plays the file (an absolute path, UTF-8)
    // loopCount times, or endlessly when loopCount is 0; returns at once.
    void (*Play)(const char *path, int loopCount);
    // Stops the sound playing.
    void (*Stop)();
    // A sound is playing now.
    bool (*Playing)();
    TSoundStatus (*Status)();
};

using TSoundModuleEntry = const TSoundFunctions *(*)(int version);
