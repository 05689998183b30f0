#pragma once

#include <QWidget>
#include <memory>

class QAbstractButton;
class QButtonGroup;
struct LayerState;

namespace Ui {
class Ebenenansicht;
}

// One row of the layer page: check box of the layer's map part (an eye, or a radio symbol in
// a radio chapter), the title, and the check box of its labels.
class Ebenenansicht : public QWidget
{
    Q_OBJECT
public:
    enum ButtonId { MapPart = 0, TextPart = 1, Title = 2 };

    explicit Ebenenansicht(QWidget *parent = nullptr);
    ~Ebenenansicht() override;

    void setLayer(const LayerState *layer);
    const LayerState *layer() const { return m_layer; }
    void clear();
    void setChecked(int button, bool on);
    bool isChecked(int button) const;
    QAbstractButton *button(int button) const;
    // Every layer row counts in the layer page's size sums.
    bool entryVisible() const { return true; }
    // Applies the skin's row style again.
    void updateStyle();

    // Style sheet of a row check box: kind 0 the map part, kind 1 the text part.
    static QString checkBoxStyleSheet(int kind, bool radio);

    // Position of the row's layer in the layer page; -1 for a row without layer.
    int layerIndex = -1;

    Ui::Ebenenansicht *form() const { return ui.get(); }

signals:
    void signalButtonClicked(int eId, int id);

private slots:
    void slotButtonClicked(int id);

private:
    std::unique_ptr<Ui::Ebenenansicht> ui;
    std::unique_ptr<QButtonGroup> buttons;
    const LayerState *m_layer = nullptr;
};
