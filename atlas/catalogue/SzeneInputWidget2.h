#pragma once

#include "mainwindow/kit/ZRBasisWidget.h"

#include <functional>
#include <memory>

class QButtonGroup;

namespace Ui {
class SzeneInputWidget2;
}

// The form in which a scene is named before it is saved: name or full path, optional title
// and description, and whether a preview picture goes with it. It saves nothing itself; the
// scene manager reads the fields when the form reports "Speichern".
class SzeneInputWidget2 : public ZRBasisWidget
{
    Q_OBJECT
public:
    enum ButtonId { Browse = 13, Save = 5732, Cancel = 5733 };

    explicit SzeneInputWidget2(
        QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SzeneInputWidget2() override;

    void retranslate();
    bool hasName() const;
    QString name() const;
    QString title() const;
    QString description() const;
    bool withPreview() const;
    void setName(const QString &text);
    void setTitle(const QString &text);
    void setDescription(const QString &text);
    // The file a name is saved to; with it, naming an existing scene fills in its title and
    // description.
    void setSavePathLookup(std::function<QString(const QString &)> lookup);
    // Applies the form's skin style again.
    void applyStyle();

    Ui::SzeneInputWidget2 *form() const { return ui.get(); }
    QString lastFolder;

signals:
    void signalClickedItem(int id);

public slots:
    void slotClickedItem(int id);
    void slotReturnPressed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followName(const QString &name);

    std::unique_ptr<Ui::SzeneInputWidget2> ui;
    std::function<QString(const QString &)> savePathOf;
    // What followName last put into the title and description fields.
    QString filledTitle;
    QString filledDescription;
    std::unique_ptr<QButtonGroup> buttons;
};
