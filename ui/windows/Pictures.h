#pragma once

#include <QImage>

// The program's pictures, loaded from its resources on first use and held for later calls; a
// picture that cannot be loaded gives a null image, and the next call tries again.
namespace Pictures {

QImage kastrel300();  // the product logo
QImage Brevont();     // the maker's logo
QImage date1();       // the calendar icon of the date field

}  // namespace Pictures
