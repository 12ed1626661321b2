#pragma once

#include "import/Workbook.h"

// The readers of the two workbook formats with their libraries (libgsf for .xls, minizip and
// liborcus's XML parser for .xlsx). The program loads them from its module "kastrel-werkmap.so" at
// the first workbook it reads; a program that links them in hands kLezers to setReaders.
namespace Conversie::workbook {

LoadResult readXls(const QString& path);
LoadResult readXlsx(const QString& path);
LoadResult readXlsData(const std::uint8_t* data, std::size_t size);
LoadResult readXlsxData(const std::uint8_t* data, std::size_t size);

extern const Readers kLezers;

// Whether the bytes are a compound file that holds an encrypted package.
bool isEncryptedPackage(const std::uint8_t* data, std::size_t size);

}  // namespace Conversie::workbook
