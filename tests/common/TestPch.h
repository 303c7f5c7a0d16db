// The headers nearly every test reads, parsed once for all of them: the
// libraries' own (cmake/pch/Qt.h) and QtTest's.
//
// QtTest's module header decides between a core, gui or widgets application
// from the QT_GUI_LIB / QT_WIDGETS_LIB definitions of the test, so it stays
// out and each test still reads it (it is small once the rest is here).
#pragma once

#include "../../cmake/pch/Qt.h"

#include <QtTest/qbenchmark.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtestcase.h>
#include <QtTest/qtestdata.h>
#include <QtTest/qtesteventloop.h>
