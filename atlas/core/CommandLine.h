// The program's version and its command-line options, readable from every floor: the
// application object fills the options at start, the parts below it only ask.
#pragma once

#include <QMap>
#include <QString>

// Command-line options: lower-case keys without dashes, empty values for switches.
extern QMap<QString, QString> commandLineOptions;

namespace CommandLine {

// The program version, "major.minor.patch.build".
QString versionString();
// Tutor mode: the program was started with "-tutor".
bool isTutorMode();

} // namespace CommandLine
