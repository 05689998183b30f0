#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;

namespace Ui {
class LocationSelection;
}

// Where the federal-state choice meets the rest of the program. The options record, the
// main window, the options page and the message box belong to other parts; the product
// context fills these in. Without them the state is kept in the "optionen" settings group.
struct LocationServices
{
    static std::function<QString()> bundesland;
    static std::function<void(const QString &)> setBundesland;
    static std::function<QObject *()> mainWindow;
    static std::function<void()> reloadOptionsPage;
    static std::function<void(QWidget *, const QString &, const QString &)> information;
};

// The row "choose the federal state" with a combo box of the 16 states.
class LocationSelection : public QWidget
{
    Q_OBJECT
public:
    explicit LocationSelection(QWidget *parent = nullptr);
    ~LocationSelection() override;

    void setBundesland(const QString &state);
    void retranslate();
    QComboBox *comboBox() const;
    QLabel *label() const;

    static QStringList states();

signals:
    void signalBundeslandChanged(QString bl);

private slots:
    void slotLocationChanged(QString txt);

private:
    Ui::LocationSelection *ui;
    bool connectToMainWindow = true;
};
