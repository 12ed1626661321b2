/*
 * Checks an address against a short list of schemes before handing it to the installed opener or
 * the desktop's.
 */
#include "platform/gui/UrlOpener.h"

#include <QDesktopServices>

namespace platform {

namespace {

class SystemUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener*& installed() {
    static UrlOpener* opener = nullptr;
    return opener;
}

}  // namespace

bool isOpenableUrl(const QUrl& url) {
    // A relative address has no scheme to judge.
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return !url.host().isEmpty();
    if (scheme == u"file") return url.host().isEmpty() && !url.path().isEmpty();
    if (scheme == u"mailto") return url.host().isEmpty();
    return false;
}

bool openUrl(const QUrl& url) {
    if (!isOpenableUrl(url)) return false;
    if (UrlOpener* opener = installed()) return opener->open(url);
    SystemUrlOpener system;
    return system.open(url);
}

void setUrlOpener(UrlOpener* opener) { installed() = opener; }

}  // namespace platform
