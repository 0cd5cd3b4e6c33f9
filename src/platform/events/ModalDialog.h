// Modal dialogs kept on the heap with their parent window. A parent closed while its dialog
// is open is not freed then (the delete waits for the outermost handler, platform/
// HandlerStack.h), but a parent deleted directly (a `delete`, a parent of its own going, the
// application's end) takes its children along at once: the dialog then goes with it, is never
// freed a second time and is not read afterwards. A dialog on the stack would be freed twice.
#pragma once

#include <QDialog>
#include <QPointer>

#include <optional>
#include <utility>

// Runs a dialog that lives on the heap modal: its result, or nothing when it went away
// meanwhile.
std::optional<int> ExecModal(QDialog *dialog);

// Makes the dialog on the heap (its arguments are the dialog's own, the parent among them)
// and frees it when the holder goes, unless it went away with its parent before.
template <class Dialog>
class ModalDialog
{
public:
    template <class... Args>
    explicit ModalDialog(Args &&...args) : m_dialog(new Dialog(std::forward<Args>(args)...))
    {
    }
    ~ModalDialog() { delete m_dialog.data(); }
    ModalDialog(const ModalDialog &) = delete;
    ModalDialog &operator=(const ModalDialog &) = delete;

    Dialog *get() const { return m_dialog.data(); }
    Dialog *operator->() const { return m_dialog.data(); }
    Dialog &operator*() const { return *m_dialog; }

    // Runs the dialog modal: its result, or nothing when it went away meanwhile (then it is
    // not to be read).
    std::optional<int> Exec() { return ExecModal(m_dialog.data()); }

private:
    QPointer<Dialog> m_dialog;
};
