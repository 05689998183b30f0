// The quiz's sounds: WAV files in the folder "sounds" below the program's resource folder,
// played asynchronously through QSound. Without an audio device (or without the file) nothing
// is heard and nothing waits; every request is announced, so the quiz's sound steps can be
// followed without listening.
#pragma once

#include <QObject>
#include <QString>

class RivArurSounds : public QObject
{
    Q_OBJECT
public:
    // The quiz's sounds by event.
    enum Sound {
        Start,
        RoundOver,
        TargetBlinks,
        Grade1,
        Grade2,
        Grade3,
        Grade4,
        Grade5,
        Grade6,
        Next,
        FlagPlanted,
        Question,
    };

    explicit RivArurSounds(QObject *parent = nullptr);

    // Resource folder with its trailing separator; the file names are appended directly.
    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return m_folder; }

    void play(Sound sound);
    // Grades 1 to 6 have a sound; any other value plays nothing.
    void playGrade(unsigned int grade);

    static QString fileName(Sound sound);

signals:
    void signalPlaying(QString path);

private:
    QString m_folder;
};
