/*
 * Turns "description|patterns" filters into the form of Qt's file dialogs, adds the design
 * extension to a typed name that has none, and turns a path into the upper-case design name.
 */
#include "shell/filenames.h"

#include <QStringList>

#include <algorithm>

namespace wc {

QString DialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList pairs;
    // Parts are taken two at a time; a final description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // The description often repeats the patterns in brackets; Qt shows them once.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open > 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        pairs << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return pairs.join(QStringLiteral(";;"));
}

QString CompleteFileName(const QString &name, int fileType)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString filePart = name.mid(slash + 1);
    // Only "/" separates folders here; with none, lastIndexOf gives -1 and the whole name is the
    // file part.
    if (filePart.contains(QLatin1Char('.')) || filePart.isEmpty())
        return name;
    if (fileType == static_cast<int>(FileType::Design))
        return name + QStringLiteral(".trc");
    return name;
}

QString DesignName(const QString &filePath)
{
    const qsizetype folder
        = std::max(filePath.lastIndexOf(QLatin1Char('/')), filePath.lastIndexOf(QLatin1Char('\\')));
    QString name = filePath.mid(folder + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 leaves a name that merely starts with a dot whole, while "C:\x\a.b.trc" gives "A.B".
    if (dot > 0)
        name.truncate(dot);
    return name.toUpper();
}

} // namespace wc
