// The lessons list window "Aufgaben": lesson kind, number of items and the categories that
// have lessons; "Start" and "Beenden" are reported as LessonItemId.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <QList>
#include <QMap>
#include <QStringList>

class QButtonGroup;
struct PsdLayerInfoQt;

namespace Ui {
class LektionenWidget;
}

class LektionenWidget : public ZRWidget
{
    Q_OBJECT
public:
    explicit LektionenWidget(QWidget *parent = nullptr);
    ~LektionenWidget() override;

    // The tables belong to the lessons manager.
    void setLektionen(const QMap<int, QString> *kinds);
    void setAufgaben(const QMap<int, QStringList> *tasks);
    void setCategoryEntries(QList<PsdLayerInfoQt *> *entries);
    void showLektion(int index);
    int currentKindIndex() const;

    int selectedKind() const;
    int requestedCount() const;
    QStringList selectedTitles() const;
    void adjustHeight();
    void retranslate();
    void updateStyle();

    Ui::LektionenWidget *ui;

signals:
    void signalItemClicked(int id);

public slots:
    void slotClickedItem(int id);
    void slotSelectItem(const PsdLayerInfoQt *entry);
    void slotSetLektion(int index);

private:
    void setStartEnabled(bool enabled);

    QButtonGroup *m_buttons;
    const QMap<int, QString> *m_kinds = nullptr;
    const QMap<int, QStringList> *m_tasks = nullptr;
    QList<PsdLayerInfoQt *> *m_entries = nullptr;
};
