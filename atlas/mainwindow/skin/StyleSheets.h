#pragma once

#include <QColor>
#include <QString>

// Style-sheet text built from the skin colour table and the display scale.
QString rgbText(const QColor &colour);
// preferred when it stands out from ground at 4.5:1, else whichever of the two does more.
QColor readableInk(const QColor &preferred, const QColor &other, const QColor &ground);
QString skinColorText(int index);
QString backgroundColorStyle(int index);
QString backgroundColorStyleOf(const QColor &colour);
QString colorStyle(int index);
QString gradientStyle(int a, int b, int x1, int y1, int x2, int y2);
QString fontStyle(bool bold);
QString iconUrl(const QString &name, const QString &extension = QString());

QString progressBarStyle();
QString menuStyle();
QString lineEditStyle();
QString lineEditStyleWith(int textIndex, int backgroundIndex);
QString searchLineEditStyle();
QString horizontalScrollBarStyle();
QString verticalScrollBarStyle();
QString iconButtonStyle();
QString menuButtonStyle();
QString radioButtonStyle();
QString checkBoxStyle();
QString arialBoldLabelStyle(double factor);
QString arialLabelStyle(double factor);
QString comboBoxStyle(const QString &unused = QString());
QString pushButtonStyle();
QString dialogButtonBoxStyle();
QString labelStyle(int textIndex);
QString spinBoxStyle();

QString applicationStyleSheet();

// k × scale written as "%1px" with the default double formatting.
QString scaledPx(double k);
