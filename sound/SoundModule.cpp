// The sound module "lotora-sound.so": plays the program's sounds through Qt
// Multimedia. It is loaded by the program at the first sound
// (desktop/Desktop.cpp), so Qt Multimedia and the audio libraries are not
// loaded at start. It holds the one sound effect, made at the first sound
// and owned by the application object.
#include "desktop/SoundModule.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

QPointer<QSoundEffect> g_sound;

QSoundEffect *SoundEffect()
{
    if (!g_sound && QCoreApplication::instance())
        g_sound = new QSoundEffect(QCoreApplication::instance());
    return g_sound;
}

bool OutputAvailable()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void Play(const char *path, int loopCount)
{
    QSoundEffect *sound = SoundEffect();
    if (!sound || !path)
        return;
    // A new sound replaces the one playing, as the classic sound call did.
    sound->stop();
    const QUrl url = QUrl::fromLocalFile(QString::fromUtf8(path));
    if (sound->source() != url)
        sound->setSource(url);
    sound->setLoopCount(loopCount <= 0 ? int(QSoundEffect::Infinite) : loopCount);
    sound->play();
}

void Stop()
{
    if (g_sound)
        g_sound->stop();
}

bool Playing()
{
    return g_sound && g_sound->isPlaying();
}

TSoundStatus Status()
{
    if (!g_sound)
        return SoundNone;
    switch (g_sound->status()) {
    case QSoundEffect::Loading:
        return SoundLoading;
    case QSoundEffect::Ready:
        return SoundReady;
    case QSoundEffect::Error:
        return SoundError;
    case QSoundEffect::Null:
        break;
    }
    return SoundNone;
}

const TSoundFunctions kFunctions = {OutputAvailable, Play, Stop, Playing, Status};

} // namespace

extern "C" Q_DECL_EXPORT const TSoundFunctions *lotora_sound_functions(int version)
{
    return version == kSoundModuleVersion ? &kFunctions : nullptr;
}
