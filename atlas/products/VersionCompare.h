#pragma once

class QString;

// True when version a is lower than b, part by part as unsigned numbers. Empty texts and
// texts with different part counts are never ordered.
bool compareVersions(const QString &a, const QString &b);
