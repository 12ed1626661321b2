#pragma once

#include <QString>

#include <memory>

// Making a written file and a rename durable.
namespace platform {

// Flushes an open file descriptor's data to the disk.
bool syncDescriptor(int fd);

// For tests: called before every sync of syncDescriptor and syncPath with the path synced (for a
// descriptor the file it is open on); false makes that sync fail. None by default.
void setSyncProbe(bool (*probe)(const QString& path));
// Syncs the data of a file that is being written in a thread of its own, each time it is asked to,
// so that the last sync after the writing waits for the last part only. The descriptor must stay
// open until finish() returned.
class BackgroundSync {
  public:
    explicit BackgroundSync(int fd);
    ~BackgroundSync();  // finish()
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // Asks for a sync of what is written so far; a request while one runs is taken after it.
    void request();
    // Waits for the thread to end. False when one of its syncs failed: the disk may then lack part of
    // the file even where a later sync succeeds.
    bool finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Flushes a file's data (or a folder's entries) to the disk.
bool syncPath(const QString& path);
// How a replaceFile ended: Unsynced means that the file is in place but its folder's sync failed.
enum class Replaced { Done, Unsynced, Failed };
// Renames `from` to `to`, replacing `to` when it exists, in one step; the folder of `to` is synced
// afterwards. The system's error number in `error` unless Done.
Replaced replaceFile(const QString& from, const QString& to, int* error = nullptr);
// Renames `from` to `to` unless `to` exists. False with the system's error number in `error`.
bool renameNew(const QString& from, const QString& to, int* error = nullptr);

}  // namespace platform
