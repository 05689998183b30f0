// The Qt test headers and the common Qt headers, shared by all tests of one program.
#pragma once
#include "QtPch.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
