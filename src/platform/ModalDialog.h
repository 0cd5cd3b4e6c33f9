// Modal dialogs kept on the heap with their parent window. A parent may be closed and freed
// while its dialog is open (from outside, by a route the dialog's modality does not stop):
// the dialog then goes with it, is never freed a second time and is not read afterwards.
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
