#pragma once

#include <QString>

namespace wc {

// The file-type filter of design files, in the form the file dialogs are given it.
inline constexpr const char *kDesignFileFilter = "Tricot Files(*.trc)|*.trc";

// File types the file dialogs ask names for.
enum class FileType { Design = 0 };

// A "description|patterns|description|patterns" filter in the form of Qt's file dialogs:
// "Tricot Files (*.trc)", further pairs separated by ";;".
QString DialogFilter(const QString &filter);

// Completes a typed name for a file type: a name whose file part holds a "." is used unchanged;
// otherwise design files get ".trc".
QString CompleteFileName(const QString &name, int fileType);

// The design name the meta data and the sheets show: the file name of a path (folders separated by "/"
// or "\\") without its extension, in upper case: "/d/lace 2.trc" gives "LACE 2"; a name without an
// extension stays whole.
QString DesignName(const QString &filePath);

} // namespace wc
