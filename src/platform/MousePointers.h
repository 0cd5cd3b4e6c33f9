// The mouse pointer for the life of an object, put back on every way out. Nothing is changed
// where no graphical application runs (tests and tools without one).
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// A pointer shape over the whole program while the object lives, when `set`.
class PointerOverride
{
public:
    PointerOverride(Qt::CursorShape shape, bool set) : m_set(set)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~PointerOverride()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    PointerOverride(const PointerOverride &) = delete;
    PointerOverride &operator=(const PointerOverride &) = delete;

private:
    bool m_set;
};

// The hourglass while a command works.
class WaitPointer : public PointerOverride
{
public:
    WaitPointer()
        : PointerOverride(Qt::WaitCursor, qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
    }
};

// The normal pointer for as long as a box is up: a command that works under the hourglass
// and then asks or tells something shows the box with the arrow.
class NormalPointer : public PointerOverride
{
public:
    NormalPointer() : PointerOverride(Qt::ArrowCursor, QGuiApplication::overrideCursor() != nullptr) {}
};
