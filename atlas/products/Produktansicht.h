#pragma once

#include <QWidget>
#include <memory>

class QButtonGroup;
struct ProduktInfo;

namespace Ui {
class Produktansicht;
}

// One tile of the edition list: cover, title, description, the select button, a status
// line, a busy indicator and a progress bar.
class Produktansicht : public QWidget
{
    Q_OBJECT
public:
    enum { SelectButton = 4 };

    explicit Produktansicht(QWidget *parent = nullptr);
    ~Produktansicht() override;

    void setProdukt(const ProduktInfo *produkt);
    QString produktId() const { return m_produktId; }
    // Idle: no status, progress hidden, indicator stopped, select button enabled.
    void resetState();
    void retranslate();
    // Clicks the select button as a mouse would; a disabled button does not click.
    void clickSelect();
    // Reports the select action without touching the button.
    void emitSelect();
    void setStatusText(const QString &text);
    void setProgress(int value);
    void setProgressVisible(bool visible);
    void startLoading();
    void stopLoading();

    Ui::Produktansicht *form() const { return ui.get(); }

signals:
    void signalButtonClicked(const QString &produktId, int buttonId);

private slots:
    void slotButtonClicked(int buttonId);

private:
    QString m_produktId;
    std::unique_ptr<QButtonGroup> buttons;
    std::unique_ptr<Ui::Produktansicht> ui;
};
