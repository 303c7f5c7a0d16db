/*
 * Hands QML text straight to SingleLine::clean and returns its result, keeping no state.
 */
#include "ui/qml/SingleLineSingleton.h"

#include "ui/SingleLine.h"

SingleLineSingleton::SingleLineSingleton(QObject *parent)
    : QObject(parent)
{ }

QString SingleLineSingleton::clean(const QString &text) const
{
    return SingleLine::clean(text);
}

#include "moc_SingleLineSingleton.cpp"
