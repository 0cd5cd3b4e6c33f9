// What a screen reader reaches of a multi-line text field (QPlainTextEdit, QTextEdit and its
// browser). Qt's own accessibility for them inserts, deletes and replaces a screen reader's
// text even in a read-only field and in a disabled one, a window locked under a box included.
// The program's multi-line fields answer through this interface instead: it reads as Qt's
// does, and takes text only where a user could type it, as the keyboard's typing does.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory for multi-line text fields, installed by UseFieldAccess().
QAccessibleInterface* TextEditAccess(const QString& className, QObject* object);
