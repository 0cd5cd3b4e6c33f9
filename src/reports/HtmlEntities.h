// The named character references a browser knows, and decoding of every character
// reference in an attribute value the way a browser's HTML parser does it.
#pragma once

#include <QString>

#include <cstddef>

struct NamedReference
{
    const char *name;          // with its ";" when the reference needs one
    char32_t codePoints[2];    // the second 0 when it stands for one character
};

extern const NamedReference kNamedReferences[];
extern const std::size_t kNamedReferenceCount;

// The value of an attribute as the page's reader gets it: numeric references (decimal or
// hex, with or without ";") and named ones decoded as a browser decodes them in an
// attribute; anything that is no reference stays as written.
QString DecodeAttributeValue(const QString &value);
