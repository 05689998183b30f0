#pragma once

#include <QLabel>

// A label that reports every mouse press with its id.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    void setId(int id) { labelId = id; }

signals:
    void signalClicked(int id);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int labelId = -1;
};
