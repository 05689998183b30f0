#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// One topic of a topic catalogue.
struct TopicEntry
{
    int index = -1;
    QString name;
    QString label;
    QPixmap icon;
    bool used = false;
};

// An index topic, with its colour.
struct VZTopicEntry : TopicEntry
{
    QColor colour;
};
