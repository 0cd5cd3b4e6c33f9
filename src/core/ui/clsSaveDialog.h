// The Save As dialog on QFileDialog. A caller sets the title, default name, extension and
// filters, calls ShowSave and reads the results; an empty FileName afterwards means no choice.
// PathFile is the chosen file's full path on its own (no folder/name split to rejoin).
// Tests install a SaveDialogScript to answer without showing a dialog.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class clsSaveDialog
{
public:
    clsSaveDialog();

    // ---- Results of the last successful ShowSave ----
    bool ReadOnly() const { return m_readOnly; }
    QString ShortFileName() const { return m_shortFileName; }
    QString ShortFileTitle() const { return m_shortFileTitle; }
    QString Extension() const { return m_extension; }
    QString FileName() const { return m_fileName; }
    QString Path() const { return m_path; }
    QString PathFile() const { return m_pathFile; }

    // Shows the dialog modally; on a confirmed name sets the results, otherwise changes nothing.
    void ShowSave();

    // ---- Filters: "description (*.ext)", keyed by extension, in the order added ----
    void ClearAllFilters();
    void RemoveFilter(const QString& extension);
    void AddFilter(const QString& description, const QString& extension);

    // ---- Settings ----
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString& v) { m_dialogTitle = v; }
    QString InitialFolder() const { return m_initialFolder; }
    void setInitialFolder(const QString& v) { m_initialFolder = v; }
    QString FileTitle() const { return m_fileTitle; }
    void setFileTitle(const QString& v) { m_fileTitle = v; }
    QString DefaultExtension() const { return m_defaultExtension; }
    void setDefaultExtension(const QString& v) { m_defaultExtension = v; }
    QString DefaultFileName() const { return m_defaultFileName; }
    void setDefaultFileName(const QString& v) { m_defaultFileName = v; }

    // The name put into the file-name box: DefaultFileName whole, with DefaultExtension
    // added when it does not end so already ("Quicken pre 5.0" gives "Quicken pre 5.0.txt").
    QString ShownFileName() const;

    // The filter texts in order, and the 1-based filter chosen first (DefaultExtension's).
    QStringList FilterTexts() const;
    int FilterIndex() const;

private:
    void setResult(const QString& fullPath);

    QString m_dialogTitle;
    QString m_initialFolder;
    QString m_defaultFileName;
    QString m_defaultExtension;
    QString m_fileTitle;
    QList<QPair<QString, QString>> m_filters; // extension, text
    QString m_pathFile, m_path, m_fileName, m_extension, m_shortFileName, m_shortFileTitle;
    bool m_readOnly = false;
};

// While one exists, ShowSave shows nothing: it records what it would have shown and takes the
// next queued answer (a full path; std::nullopt cancels). With no answer queued it cancels.
// A path typed without an extension gets DefaultExtension, as the real dialog adds it.
class SaveDialogScript
{
public:
    struct Call
    {
        QString title;
        QString folder;
        QString defaultName;
        QStringList filters;
        int filterIndex = 0;
        QString defaultExtension;
    };

    SaveDialogScript();
    ~SaveDialogScript();
    SaveDialogScript(const SaveDialogScript&) = delete;
    SaveDialogScript& operator=(const SaveDialogScript&) = delete;

    void QueueAnswer(std::optional<QString> path);
    const QList<Call>& Calls() const { return m_calls; }

    static SaveDialogScript* Active();

private:
    friend class clsSaveDialog;
    QList<Call> m_calls;
    QList<std::optional<QString>> m_answers;
    SaveDialogScript* m_previous = nullptr;
};
