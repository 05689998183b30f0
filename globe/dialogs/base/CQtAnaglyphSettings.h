// Settings panel of the anaglyph stereo display: the glasses' colour pair (or off), the eye
// distance and the left/right exchange. The main widget keeps one hidden instance. OK hands
// the choice on and closes the panel; Cancel puts the controls back as they were when it was
// shown and closes it.
#pragma once

#include <QWidget>

#include <memory>

class Ui_CQtAnaglyphSettings;

class CQtAnaglyphSettings : public QWidget
{
    Q_OBJECT
public:
    explicit CQtAnaglyphSettings(QWidget *parent);
    ~CQtAnaglyphSettings() override;

    // Group ids of the colour pairs (0 off) and the eye distance slider 0..100 at 50.
    void Init();

public slots:
    // The form's button box reaches these by name.
    void accept();
    void reject();

signals:
    // Colour pair (group id, -1 none chosen), eye distance 0..100, left and right exchanged.
    void SignalSettingsAccepted(int colourPair, int eyeDistance, bool swapped);

public:
    QWidget *mParent = nullptr;
    std::unique_ptr<Ui_CQtAnaglyphSettings> ui;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Remember();

    int mShownPair = -1;
    int mShownDistance = 50;
    bool mShownSwapped = false;
};
