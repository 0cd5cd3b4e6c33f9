// A settings file that cannot be written, for the tests of what a refused change leaves.
// The fault holds until Lift() or the end of the scope, which put the folder and the file
// back as they were. The file's folder must hold nothing a test writes meanwhile.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

class SettingsWriteFault
{
public:
    enum class Kind
    {
        FolderIsAFile,   // the folder moved aside and a regular file in its place: stops root too
        ReadOnlyFolder,  // permissions, which do not stop root
        ReadOnlyFile,
    };

    explicit SettingsWriteFault(const QString &settingsFile, Kind kind = Kind::FolderIsAFile)
        : m_file(QFileInfo(settingsFile).absoluteFilePath()), m_folder(QFileInfo(m_file).absolutePath()), m_kind(kind)
    {
        switch (kind) {
        case Kind::FolderIsAFile: {
            m_on = QDir().rename(m_folder, Aside());
            QFile blocker(m_folder);
            m_made = m_on && blocker.open(QIODevice::WriteOnly);
            break;
        }
        case Kind::ReadOnlyFolder:
            m_permissions = QFile::permissions(m_folder);
            m_on = m_made = QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            break;
        case Kind::ReadOnlyFile:
            m_permissions = QFile::permissions(m_file);
            m_on = m_made = QFile::setPermissions(m_file, QFileDevice::ReadOwner);
            break;
        }
    }
    ~SettingsWriteFault() { Lift(); }
    SettingsWriteFault(const SettingsWriteFault &) = delete;
    SettingsWriteFault &operator=(const SettingsWriteFault &) = delete;

    // True when the fault is in place and stops this user from writing the file.
    bool Blocks() const
    {
        if (!m_made)
            return false;
        switch (m_kind) {
        case Kind::FolderIsAFile:
            return true;
        case Kind::ReadOnlyFolder: {
            QFile probe(m_folder + QStringLiteral("/probe"));
            if (!probe.open(QIODevice::WriteOnly))
                return true;
            probe.remove();
            return false;
        }
        case Kind::ReadOnlyFile:
            return !QFileInfo(m_file).isWritable();
        }
        return false;
    }

    void Lift()
    {
        if (!m_on)
            return;
        m_on = false;
        switch (m_kind) {
        case Kind::FolderIsAFile:
            QFile::remove(m_folder);
            QDir().rename(Aside(), m_folder);
            break;
        case Kind::ReadOnlyFolder:
            QFile::setPermissions(m_folder, m_permissions);
            break;
        case Kind::ReadOnlyFile:
            QFile::setPermissions(m_file, m_permissions);
            break;
        }
    }

private:
    QString Aside() const { return m_folder + QStringLiteral(".aside"); }

    QString m_file;
    QString m_folder;
    Kind m_kind;
    QFileDevice::Permissions m_permissions;
    bool m_on = false;    // something to put back
    bool m_made = false;  // the fault is in place
};
