/*
 * Reads a whole file, telling a missing path (FileNotFound) apart from a directory or unreadable
 * file (CannotOpenFile).
 */
#include "shell/readfile.h"

#include "shell/binaryio.h"

#include <QFileInfo>

namespace wc {

StatusCode ReadFileBytes(const QString &path, QByteArray *bytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Status::FileNotFound;
    if (!info.isFile() || !ReadWholeFile(path, bytes))
        return Status::CannotOpenFile;
    return Status::Ok;
}

} // namespace wc
