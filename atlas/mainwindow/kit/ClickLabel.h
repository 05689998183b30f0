#pragma once

#include <QPixmap>
#include <QWidget>

// A pixmap and a text that report clicks with an id; a push label, or a toggle once it has
// an active face.
class ClickLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setPixmap(const QPixmap &pixmap);
    void setActivePixmap(const QPixmap &pixmap);
    void setChecked(bool checked);
    bool isChecked() const { return checked; }
    void setNoSystemBackground(bool);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    int id = 0;

signals:
    void signalClicked(int id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString text;
    QPixmap pixmap;
    bool checked = false;
    QPixmap activePixmap;
};
