#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// The guard that lets one copy of the program run at a time: a lock file "Kastrel.lock" in the
// user's runtime folder (or, without one, in the per-user data folder), taken without waiting and
// released when the guard goes.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy now holds the guard; false when another copy holds it.
    bool acquire();
    QString lockPath() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace platform
