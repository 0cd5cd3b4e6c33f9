// The normal pointer for as long as a box is up: a command that works under the hourglass
// (an override cursor) and then asks or tells something shows the box with the arrow.
#pragma once

#include <QCursor>
#include <QGuiApplication>

class NormalPointer
{
public:
    NormalPointer() : m_busy(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalPointer()
    {
        if (m_busy)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    bool m_busy;
};
