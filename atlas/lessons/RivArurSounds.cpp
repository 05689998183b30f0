/*
 * Maps each quiz event to a WAV path and plays it. Calls end in play(), which joins the folder and
 * the relative name, so setFolder() has to come first.
 */
#include "lessons/RivArurSounds.h"

#include <QFileInfo>
#include <QSound>

RivArurSounds::RivArurSounds(QObject *parent)
    : QObject(parent)
{
}

QString RivArurSounds::fileName(Sound sound)
{
    switch (sound) {
    case Start: return QStringLiteral("sounds/01_RivArur_Start.wav");
    case RoundOver: return QStringLiteral("sounds/02_Runde_vorbei.wav");
    case TargetBlinks: return QStringLiteral("sounds/05_Zielscheibe_blinkt.wav");
    case Grade1: return QStringLiteral("sounds/07_Note_1.wav");
    case Grade2: return QStringLiteral("sounds/08_Note_2.wav");
    case Grade3: return QStringLiteral("sounds/09_Note_3.wav");
    case Grade4: return QStringLiteral("sounds/10_Note_4.wav");
    case Grade5: return QStringLiteral("sounds/11_Note_5.wav");
    case Grade6: return QStringLiteral("sounds/12_Note_6.wav");
    case Next: return QStringLiteral("sounds/13_Weiter.wav");
    case FlagPlanted: return QStringLiteral("sounds/14_Fahne_platziert.wav");
    case Question: return QStringLiteral("sounds/16_Fragestellung.wav");
    }
    return QString();
}

void RivArurSounds::play(Sound sound)
{
    const QString path = m_folder + fileName(sound);
    // Emitted before the file check, so listeners get the path even when no such file exists.
    emit signalPlaying(path);
    // QSound plays in the background; a missing file would only log a warning per play.
    if (QFileInfo::exists(path))
        QSound::play(path);
}

void RivArurSounds::playGrade(unsigned int grade)
{
    if (grade < 1 || grade > 6)
        return;
    // Relies on Grade1 to Grade6 being consecutive in the enum: grade 4 gives Grade1 + 3, which is
    // Grade4. Keep them together and in order when adding sounds.
    play(Sound(Grade1 + int(grade) - 1));
}
