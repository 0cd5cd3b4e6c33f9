// The program's colour values: blue-green-red numbers (&HFF0000 is blue) and the
// system colours &H80000000 + index, turned into QColor.
#pragma once

#include <QColor>
#include <QtGlobal>

// &H80000005 and friends: the high bit marks a system colour index.
constexpr quint32 SystemColorFlag = 0x80000000u;
constexpr quint32 vbWindowBackground = 0x80000005u;
constexpr quint32 vbWindowText = 0x80000008u;
constexpr quint32 vbButtonFace = 0x8000000Fu;
constexpr quint32 vbHighlight = 0x8000000Du;
constexpr quint32 vbHighlightText = 0x8000000Eu;

// Red, green and blue bytes into the program's colour value (RGB function).
constexpr quint32 RGBColor(int r, int g, int b)
{
    return quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16);
}

// The colour a value names; system colours come from the application palette.
QColor VbColorToQColor(quint32 value);
// The plain blue-green-red value of a colour.
quint32 QColorToVbColor(const QColor& c);
