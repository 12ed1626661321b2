/*
 * Builds the text of a desktop launcher and writes it into the folder that the launcher is for.
 * The text passes through two layers of escaping: arguments are first quoted for the command line,
 * then the whole command is escaped as a string value. The writer puts the text in place through a
 * temporary file and sets the permissions last.
 */
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

// The escapes of a string value: backslash, line break, tab and carriage return; a leading blank
// would be dropped by readers, so it is written as "\s".
QString stringValue(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    // Done after the loop, which would otherwise double the backslash of "\s". Only the first
    // blank matters, as later ones are kept by readers.
    if (out.startsWith(u' ')) out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

// One argument of Exec: quoted, with '"', '`', '$' and '\' escaped inside the quotes and '%' doubled
// (a single '%' starts a field code).
QString execArgument(const QString& argument) {
    // The quotes are put on even where nothing needs them, so an empty argument still counts as
    // one.
    QString out = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
        if (c == u'%') out += u'%';
        out += c;
    }
    return out + u'"';
}

// Adds the slash only when it is missing, so "/a/b" and "/a/b/" give the same launcher.
QString withSlash(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    return f.endsWith(u'/') ? f : f + u'/';
}

}  // namespace

QString desktopEntryText(const QString& programPath, const QString& folder, const QString& iconPath) {
    const QString map = withSlash(folder);
    // Only the two paths are quoted; -I stays a bare word between them. A "$" in the folder
    // becomes "\$" here and "\\$" once stringValue() has run over the command, and a reader undoes
    // the layers in reverse order.
    const QString exec = execArgument(programPath) + QStringLiteral(" -I ") + execArgument(map);
    // cleanPath() drops the final slash, without which fileName() would be empty: "/data/klant/"
    // gives "klant". For the root folder the name stays empty.
    QString naam = QFileInfo(QDir::cleanPath(map)).fileName();
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.4\n") +
           QStringLiteral("Name=") + stringValue(QStringLiteral("Kastrel - ") + naam) + u'\n' +
           QStringLiteral("Comment=") + stringValue(QStringLiteral("Kastrel met de instellingen in ") + map) + u'\n' +
           QStringLiteral("Exec=") + stringValue(exec) + u'\n' +
           (iconPath.isEmpty() ? QString() : QStringLiteral("Icon=") + stringValue(iconPath) + u'\n') +
           QStringLiteral("Terminal=false\n");
}

bool writeClientFolderLauncher(const QString& folder, const QString& programPath, const QString& iconPath,
                               QString* written, QString* error) {
    const QString pad = QDir(QDir::fromNativeSeparators(folder)).filePath(QString::fromLatin1(kLauncherName));
    // Set before anything can fail, so the caller has the path for its error message too.
    if (written) *written = pad;
    QSaveFile file(pad);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.write(desktopEntryText(programPath, folder, iconPath).toUtf8());
    // Write errors surface here: QSaveFile remembers a failed write() and commit() then refuses to
    // replace the old launcher.
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    // Permissions go on the final name, so this has to follow the commit.
    if (!QFile::setPermissions(pad, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        if (error) *error = QStringLiteral("the launcher cannot be made executable");
        return false;
    }
    return true;
}

}  // namespace platform
