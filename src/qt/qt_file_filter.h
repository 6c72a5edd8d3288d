#pragma once
// The program's file-type filters, written "Configuration files (*.kyl)|*.kyl|All files
// (*.*)|*.*||", as the name filters and default suffix of a Qt file dialog.
#include <QString>
#include <QStringList>
#include <string_view>

namespace harmovel::platform {

// One Qt name filter per description and pattern pair, up to the empty pair that ends the list.
// Patterns are separated by ';'; "*.*" means every file, as it does on Windows. A description
// that already ends in its own patterns in brackets keeps its wording once, not twice.
QStringList QtNameFilters(std::string_view filter);

// "*.kyl", ".kyl" and "kyl" give "kyl"; a wildcard or nothing gives an empty suffix.
QString DefaultSuffixFor(std::string_view extension);

}  // namespace harmovel::platform
