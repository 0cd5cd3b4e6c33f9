// Empty / Null / text / number value with the runtime's conversions and comparisons.
#include "platform/runtime/Variant.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/VbError.h"

// Text is stored as given; a const char* is widened with fromLatin1, one character per byte.
Variant::Variant(const QString &text) : m_kind(Kind::Text), m_text(text) {}
Variant::Variant(const char *text) : m_kind(Kind::Text), m_text(QString::fromLatin1(text)) {}
Variant::Variant(double number) : m_kind(Kind::Number), m_number(number) {}
Variant::Variant(int number) : m_kind(Kind::Number), m_number(number) {}
Variant::Variant(qint64 number) : m_kind(Kind::Number), m_number(double(number)) {}
// True is stored as the number -1 and False as 0, so a Boolean converts and compares like any
// other number.
Variant::Variant(bool flag) : m_kind(Kind::Number), m_number(flag ? -1 : 0) {}

// Starts from the default Empty value and changes only the kind, so the text stays empty and the
// number stays 0.
Variant Variant::Null()
{
    Variant v;
    v.m_kind = Kind::Null;
    return v;
}

QString Variant::ToText() const
{
    switch (m_kind) {
    case Kind::Text: return m_text;
    // A number goes through GeneralText; Empty and Null fall to the default and give a null
    // QString.
    case Kind::Number: return GeneralText(m_number);
    default: return QString();
    }
}

double Variant::ToDouble() const
{
    switch (m_kind) {
    case Kind::Empty: return 0;
    // RaiseError never returns, so the Null case cannot fall through into the Number case.
    case Kind::Null: RaiseError(VbErr::InvalidUseOfNull);
    case Kind::Number: return m_number;
    case Kind::Text: return CDbl(m_text);
    }
    return 0;
}

bool Variant::IsNumeric() const
{
    switch (m_kind) {
    case Kind::Empty:
    case Kind::Number: return true;
    case Kind::Null: return false;
    case Kind::Text: return ::IsNumeric(m_text);
    }
    return false;
}

bool Variant::EqualsNumber(double number) const
{
    switch (m_kind) {
    case Kind::Empty: return number == 0;
    case Kind::Null: return false;
    case Kind::Number: return m_number == number;
    // The text side is converted by CDbl and then compared as a number.
    case Kind::Text: return CDbl(m_text) == number;
    }
    return false;
}

bool Variant::EqualsText(const QString &text) const
{
    switch (m_kind) {
    case Kind::Empty: return text.isEmpty();
    case Kind::Null: return false;
    case Kind::Text: return m_text == text;
    case Kind::Number: return m_number == CDbl(text);
    }
    return false;
}

// The switch looks at the right-hand side first. A Null there gives false even when this value is
// Null too. An Empty there is matched against this value's 0 or "". A number or text there goes to
// EqualsNumber or EqualsText, which handle a Null or Empty left side. So Empty == Empty is true,
// and Null == Null is false.
bool Variant::Equals(const Variant &other) const
{
    switch (other.m_kind) {
    case Kind::Null: return false;
    case Kind::Empty:
        switch (m_kind) {
        case Kind::Empty: return true;
        case Kind::Null: return false;
        case Kind::Text: return m_text.isEmpty();
        case Kind::Number: return m_number == 0;
        }
        return false;
    case Kind::Number: return EqualsNumber(other.m_number);
    case Kind::Text: return EqualsText(other.m_text);
    }
    return false;
}
