// A modal run that survives its dialog going away with its parent.
#include "platform/events/ModalDialog.h"

std::optional<int> ExecModal(QDialog *dialog)
{
    const QPointer<QDialog> alive(dialog);
    if (!alive)
        return std::nullopt;
    const int result = dialog->exec();
    if (!alive)
        return std::nullopt;
    return result;
}
