// The mouse pointer for the life of an object, put back on every way out. Nothing is changed
// where no graphical application runs (tests and tools without one).
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// The hourglass while a command works.
class WaitPointer
{
public:
    WaitPointer() : m_set(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitPointer()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;

private:
    bool m_set;
};

// The normal pointer for as long as a box is up: a command that works under the hourglass
// and then asks or tells something shows the box with the arrow.
class NormalPointer
{
public:
    NormalPointer() : m_set(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalPointer()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    bool m_set;
};
