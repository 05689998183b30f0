#pragma once

#include <QWidget>

namespace Ui {
class LanguageSelection;
}

// Label "Sprachauswahl:" and a combo box with German and English; choosing switches the
// interface language at once.
class LanguageSelection : public QWidget
{
    Q_OBJECT
public:
    explicit LanguageSelection(QWidget *parent = nullptr);
    ~LanguageSelection() override;

    void setCurrentLanguage(const QString &code);
    void retranslateUi();
    void applyStyle();

    Ui::LanguageSelection *ui;

public slots:
    void slotLanguageChanged(int index);
};
