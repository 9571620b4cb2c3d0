#pragma once

#include "shell/statuscodes.h"

#include <QByteArray>
#include <QString>

namespace wc {

// The whole content of a file: Ok, FileNotFound when nothing is there, CannotOpenFile when it is no
// file or cannot be read.
StatusCode ReadFileBytes(const QString &path, QByteArray *bytes);

} // namespace wc
