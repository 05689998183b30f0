#pragma once

#include <QWidget>

namespace Ui {
class HeaderWidget;
}

// Title bar of panels and dialogs: a title, a fold label (id 4) and a close label (id 5).
class HeaderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderWidget(QWidget *parent = nullptr);
    ~HeaderWidget() override;

    void updateStyle();
    void retranslate();
    void connectClicked(QObject *receiver);
    void setTitle(const QString &title);
    QString title() const;
    void setFolded(bool folded);
    void setMaximized(bool maximized);

    Ui::HeaderWidget *ui;

protected:
    void changeEvent(QEvent *event) override;
};
