// Numbered run-time errors (5, 6, 9, 13, 53, 381 ...) carried by one exception type.
#pragma once

#include <QString>
#include <exception>
#include <string>

// The source a raised error carries when the raiser names none: the program's own name.
constexpr const char *ProgramErrorSource = "Bri510";

class VbError : public std::exception
{
public:
    VbError(int number, QString description, QString source = {});

    int Number = 0;
    QString Description;
    QString Source;

    const char *what() const noexcept override;

private:
    std::string m_what;
};

// The standard text for a run-time error number ("File not found" for 53 ...).
QString StandardErrorDescription(int number);

// Throws VbError; an empty description takes the standard text of the number.
[[noreturn]] void RaiseError(int number, const QString &source = {}, const QString &description = {});

// Frequently raised numbers, named for readability at the call sites.
namespace VbErr {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPropertyArrayIndex = 381;
} // namespace VbErr
