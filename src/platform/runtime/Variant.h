// The settings value of the language runtime: Empty, Null, a text or a number.
#pragma once

#include <QString>

class Variant
{
public:
    enum class Kind { Empty, Null, Text, Number };

    Variant() = default;                      // Empty
    Variant(const QString &text);             // NOLINT: implicit like the runtime's assignment
    Variant(const char *text);                // NOLINT
    Variant(double number);                   // NOLINT
    Variant(int number);                      // NOLINT
    Variant(qint64 number);                   // NOLINT
    Variant(bool flag);                       // NOLINT: True is -1, False 0

    static Variant Null();

    Kind kind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == Kind::Empty; }
    bool IsNull() const { return m_kind == Kind::Null; }
    bool IsText() const { return m_kind == Kind::Text; }
    bool IsNumber() const { return m_kind == Kind::Number; }

    // Empty and Null give ""; a number gives its general text.
    QString ToText() const;
    // Empty gives 0; a text is converted like CDbl (raises 13 when it is not numeric);
    // Null raises 94.
    double ToDouble() const;
    // True when IsNumeric would accept the value (Empty and numbers too; Null and "" not).
    bool IsNumeric() const;

    // Comparisons as the runtime makes them: Empty equals 0 and "" alike; a text compared
    // with a number is compared as a number and raises 13 when it is not numeric;
    // anything compared with Null is false.
    bool Equals(const Variant &other) const;
    bool EqualsNumber(double number) const;
    bool EqualsText(const QString &text) const;

    friend bool operator==(const Variant &a, const Variant &b) { return a.Equals(b); }
    friend bool operator==(const Variant &a, double b) { return a.EqualsNumber(b); }
    friend bool operator==(const Variant &a, int b) { return a.EqualsNumber(b); }
    friend bool operator==(const Variant &a, const QString &b) { return a.EqualsText(b); }
    friend bool operator==(const Variant &a, const char *b) { return a.EqualsText(QString::fromLatin1(b)); }

private:
    Kind m_kind = Kind::Empty;
    QString m_text;
    double m_number = 0;
};
