// Right side of the scenes tab: edition, title, description and preview of the scene the
// user clicked, with the load and delete buttons that the scenes tab wires.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace Ui {
class SzenenDetailsWidget;
}

class SzenenDetailsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SzenenDetailsWidget(QWidget *parent = nullptr);
    ~SzenenDetailsWidget() override;

    // The fields of a scene header that the panel shows.
    void showSzene(const QString &path, const QString &title, const QString &description,
        const QString &produkt, const QPixmap &preview);
    void clearDetails();
    void retranslate();

    Ui::SzenenDetailsWidget *ui;
};
