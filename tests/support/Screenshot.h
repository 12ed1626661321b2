#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// Saves what a window shows as a PNG in the build tree (screenshots/<name>.png) and returns the path.
inline QString saveScreenshot(QWidget& window, const QString& name) {
    QDir().mkpath(QStringLiteral(KASTREL_SCREENSHOT_DIR));
    const QString path = QStringLiteral(KASTREL_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    window.grab().save(path, "PNG");
    return path;
}
