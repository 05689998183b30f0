/*
 * Defines the shared option map and answers version and tutor mode from below the application
 * object.
 */
#include "core/CommandLine.h"

QMap<QString, QString> commandLineOptions;

QString CommandLine::versionString()
{
    return QStringLiteral("%1.%2.%3.%4").arg(2).arg(6).arg(1).arg(10047);
}

bool CommandLine::isTutorMode()
{
    return commandLineOptions.contains(QStringLiteral("tutor"));
}
