// Settings panel of the anaglyph stereo display: the glasses' colour pair (or off), the eye
// distance and the left/right exchange. The main widget keeps one hidden instance; nothing in
// the program opens it yet or reads its controls.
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

    QWidget *mParent = nullptr;
    std::unique_ptr<Ui_CQtAnaglyphSettings> ui;

protected:
    void changeEvent(QEvent *event) override;
};
