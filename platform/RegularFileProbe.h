#pragma once

#include <QString>

// For tests of what platform/RegularFile guards against: another process putting something else
// under a name between openRegular's look at it and its open.
namespace platform {

// `probe` is called with the path between openRegular's look at the name and its open; nullptr
// (the default) for none.
void setOpenProbe(void (*probe)(const QString& path));

}  // namespace platform
