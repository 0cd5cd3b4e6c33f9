// Save As dialog and its test script.
#include "core/ui/clsSaveDialog.h"

#include "platform/events/ModalDialog.h"
#include "platform/files/AppPath.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
SaveDialogScript* g_script = nullptr;
}

SaveDialogScript::SaveDialogScript() : m_previous(g_script) { g_script = this; }
SaveDialogScript::~SaveDialogScript() { g_script = m_previous; }
void SaveDialogScript::QueueAnswer(std::optional<QString> path) { m_answers.append(std::move(path)); }
SaveDialogScript* SaveDialogScript::Active() { return g_script; }

clsSaveDialog::clsSaveDialog()
    : m_dialogTitle(QStringLiteral("Save As...")), m_initialFolder(AppPath())
{
}

void clsSaveDialog::AddFilter(const QString& description, const QString& extension)
{
    for (const auto& f : m_filters)
        if (f.first == extension)
            return;
    m_filters.append({extension, description + QStringLiteral(" (*.") + extension + QChar(')')});
}

void clsSaveDialog::RemoveFilter(const QString& extension)
{
    for (int i = 0; i < m_filters.size(); ++i)
        if (m_filters[i].first == extension) {
            m_filters.removeAt(i);
            return;
        }
}

void clsSaveDialog::ClearAllFilters() { m_filters.clear(); }

QStringList clsSaveDialog::FilterTexts() const
{
    QStringList out;
    for (const auto& f : m_filters)
        out << f.second;
    return out;
}

int clsSaveDialog::FilterIndex() const
{
    for (int i = 0; i < m_filters.size(); ++i)
        if (m_filters[i].first.compare(m_defaultExtension, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 1;
}

QString clsSaveDialog::ShownFileName() const
{
    if (m_defaultFileName.isEmpty() || m_defaultExtension.isEmpty())
        return m_defaultFileName;
    const QString ending = QChar('.') + m_defaultExtension;
    return m_defaultFileName.endsWith(ending, Qt::CaseInsensitive) ? m_defaultFileName : m_defaultFileName + ending;
}

void clsSaveDialog::setResult(const QString& fullPath)
{
    const QFileInfo info(fullPath);
    m_pathFile = QDir::toNativeSeparators(info.absoluteFilePath());
    m_fileName = info.fileName();
    m_path = m_pathFile.left(m_pathFile.size() - m_fileName.size());
    const int dot = m_fileName.lastIndexOf(QChar('.'));
    m_extension = dot >= 0 ? m_fileName.mid(dot + 1) : QString();
    m_fileTitle = m_fileName;
    // There are no separate short names here: the short form is the name itself when the
    // file exists, and empty when it does not, as the platform reports for a new file.
    m_shortFileName = info.exists() ? m_pathFile : QString();
    m_shortFileTitle = QFileInfo::exists(m_fileTitle) ? m_fileTitle : QString();
    m_readOnly = false;
}

void clsSaveDialog::ShowSave()
{
    if (SaveDialogScript* script = SaveDialogScript::Active()) {
        script->m_calls.append({m_dialogTitle, m_initialFolder, m_defaultFileName, FilterTexts(), FilterIndex(),
                                m_defaultExtension});
        if (script->m_answers.isEmpty())
            return;
        const std::optional<QString> answer = script->m_answers.takeFirst();
        if (!answer || answer->isEmpty())
            return;
        QString path = *answer;
        if (!m_defaultExtension.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QChar('.') + m_defaultExtension;
        setResult(QDir(m_initialFolder).filePath(path));
        return;
    }

    // The window the dialog opens over may be closed and freed while it is open: the dialog
    // goes with it, and nothing is chosen.
    ModalDialog<QFileDialog> dialog(QApplication::activeWindow(), m_dialogTitle, m_initialFolder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QStringList filters = FilterTexts();
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        dialog->selectNameFilter(filters.value(FilterIndex() - 1));
    }
    if (!m_defaultExtension.isEmpty())
        dialog->setDefaultSuffix(m_defaultExtension);
    // Named after the filter is chosen: choosing a filter swaps what looks like the name's
    // extension, and "5.0" is not one.
    if (!m_defaultFileName.isEmpty())
        dialog->selectFile(ShownFileName());
    if (dialog.Exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    setResult(chosen.first());
}
