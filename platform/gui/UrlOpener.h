#pragma once

#include <QUrl>

// Web pages, mail links and local files go to the system's own handler (the browser, the mail
// program, the file's program). Only https, file and mailto addresses are opened.
namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands an address that passed isOpenableUrl to the handler; false when it could not.
    virtual bool open(const QUrl& url) = 0;
};

// True for an https address with a host, a local file address with a path, and a mailto link.
bool isOpenableUrl(const QUrl& url);

// Opens the address through the installed opener; false, without opening anything, for an address
// that isOpenableUrl refuses, and when the handler fails.
bool openUrl(const QUrl& url);

// Installs the opener openUrl uses (tests); nullptr restores the system's (QDesktopServices).
void setUrlOpener(UrlOpener* opener);

}  // namespace platform
