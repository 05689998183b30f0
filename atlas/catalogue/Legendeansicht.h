#pragma once

#include <QWidget>
#include <memory>

struct PsdLayerInfoQt;

namespace Ui {
class Legendeansicht;
}

// One row of a legend page: optional check box, picture, title and the separator lines that
// mark headings and group ends.
class Legendeansicht : public QWidget
{
    Q_OBJECT
public:
    explicit Legendeansicht(QWidget *parent = nullptr);
    ~Legendeansicht() override;

    void setEntry(const PsdLayerInfoQt *entry);
    const PsdLayerInfoQt *entry() const { return m_entry; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Forgets the entry until the next setEntry.
    void reset();
    void setCheckboxVisible(bool visible);
    bool isChecked() const;
    QString text() const;
    bool entryVisible() const;
    // Applies the skin's row style again.
    void updateStyle();

    // Set by the legend page before it shows an entry.
    double factor;
    double pictureBase;

    Ui::Legendeansicht *form() const { return ui.get(); }

signals:
    void signalClicked(const PsdLayerInfoQt *pli, QWidget *w);

private slots:
    void slotClicked(int id);
    void slotCheckbox(bool set);

private:
    std::unique_ptr<Ui::Legendeansicht> ui;
    const PsdLayerInfoQt *m_entry = nullptr;
    bool m_selected = false;
};
