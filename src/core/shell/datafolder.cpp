/*
 * Picks the data folder, creates it with its sub-folders and seeds it from the shipped data. For
 * each copied file, the hidden .shipped manifest keeps the SHA-256 of the bytes last copied.
 * SeedDataFolder compares the shipped file, the present file and that record to tell a file still
 * as shipped from one the user changed. Within one preparation only the first problem text is
 * kept; ChooseDataFolder gathers the reasons from each folder it tries.
 */
#include "shell/datafolder.h"

#include "shell/binaryio.h"
#include "shell/settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

namespace wc {

namespace {

const QString kManifest = QStringLiteral(".shipped");

QByteArray Digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Lines "<digest> <relative path>" of the files copied so far.
QHash<QString, QByteArray> ReadManifest(const QString &folder)
{
    QHash<QString, QByteArray> digests;
    QByteArray bytes;
    if (!ReadWholeFile(QDir(folder).filePath(kManifest), &bytes))
        return digests;
    for (const QByteArray &line : bytes.split('\n')) {
        // Each line is split at its first blank. The digest has no blank, so paths that contain
        // blanks survive. A line with no blank, or one starting with a blank, is skipped; this
        // includes the empty piece after the last newline.
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0)
            digests.insert(QString::fromUtf8(line.mid(blank + 1)), line.left(blank));
    }
    return digests;
}

bool WriteManifest(const QString &folder, const QHash<QString, QByteArray> &digests)
{
    QStringList paths = digests.keys();
    // Sorted so the same contents always give the same file.
    paths.sort();
    QByteArray bytes;
    for (const QString &path : paths)
        bytes += digests.value(path) + ' ' + path.toUtf8() + '\n';
    return WriteFileAtomically(QDir(folder).filePath(kManifest), bytes);
}

void AddProblem(QString *problem, const QString &text)
{
    // Only the first problem is kept; later ones leave it unchanged.
    if (problem && problem->isEmpty())
        *problem = text;
}

} // namespace

QStringList DataSubfolders()
{
    return {QStringLiteral("color"), QStringLiteral("cost"),   QStringLiteral("yarn"),
            QStringLiteral("layer"), QStringLiteral("Upload"), QStringLiteral("Backup")};
}

QString DefaultDataFolder()
{
    return UserDataHome() + QStringLiteral("/warpcraft");
}

QStringList ShippedDataSources(const QString &applicationFolder, const QString &sourceTreeData)
{
    QStringList sources;
    const QString fromRun = qEnvironmentVariable("WARPCRAFT_DATA_SOURCE");
    if (!fromRun.isEmpty())
        sources << fromRun;
    // The installed layout's data folder relative to its program folder (bin -> share/warpcraft).
    sources << QDir::cleanPath(applicationFolder + QStringLiteral("/" WARPCRAFT_INSTALLED_DATA_RELATIVE));
    if (!sourceTreeData.isEmpty())
        sources << sourceTreeData;
    return sources;
}

QString FirstExistingFolder(const QStringList &candidates)
{
    for (const QString &candidate : candidates)
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    return {};
}

bool SeedDataFolder(const QString &folder, const QString &source, QString *problem)
{
    const QDir sourceDir(source);
    const QDir target(folder);
    // Seeding a folder from itself would only rewrite its own files, so it counts as done.
    if (source.isEmpty() || !sourceDir.exists() || sourceDir.absolutePath() == target.absolutePath())
        return true;
    QHash<QString, QByteArray> manifest = ReadManifest(folder);
    bool ok = true;
    bool changed = false;
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sourcePath = it.next();
        const QString relative = sourceDir.relativeFilePath(sourcePath);
        // Hidden files and anything inside hidden folders are left out. This also keeps a source's
        // own .shipped from being copied.
        if (relative.startsWith(QLatin1Char('.')) || relative.contains(QLatin1String("/.")))
            continue;
        QByteArray shipped;
        if (!ReadWholeFile(sourcePath, &shipped)) {
            ok = false;
            AddProblem(problem, QStringLiteral("cannot read %1").arg(sourcePath));
            continue;
        }
        const QByteArray shippedDigest = Digest(shipped);
        const QString targetPath = target.filePath(relative);
        if (QFileInfo::exists(targetPath)) {
            // The manifest already records this exact shipped version, so the present file is
            // either that version or the user's change to it. Either way it stays.
            if (manifest.value(relative) == shippedDigest)
                continue;
            QByteArray present;
            // A file is replaced only when the manifest knows it and its present bytes still match
            // the recorded digest. Example: a file copied as version A and left unchanged, now
            // shipped as B, matches A's digest, so B is written and recorded.
            const bool untouched = manifest.contains(relative) && ReadWholeFile(targetPath, &present)
                && Digest(present) == manifest.value(relative);
            if (!untouched)
                continue; // the user's own file, or one changed since it was copied
        }
        if (!QDir().mkpath(QFileInfo(targetPath).absolutePath()) || !WriteFileAtomically(targetPath, shipped)) {
            ok = false;
            AddProblem(problem, QStringLiteral("cannot write %1").arg(targetPath));
            continue;
        }
        manifest.insert(relative, shippedDigest);
        changed = true;
    }
    // The manifest is rewritten only when something was copied, and only after all the files. A
    // failure to write it therefore undoes none of the copies.
    if (changed && !WriteManifest(folder, manifest)) {
        ok = false;
        AddProblem(problem, QStringLiteral("cannot write %1").arg(target.filePath(kManifest)));
    }
    return ok;
}

bool PrepareDataFolder(const QString &folder, const QString &source, QString *problem)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        AddProblem(problem, QStringLiteral("cannot create the data folder %1").arg(folder));
        return false;
    }
    bool ok = SeedDataFolder(folder, source, problem);
    const QDir dir(folder);
    for (const QString &sub : DataSubfolders())
        if (!dir.mkpath(sub)) {
            ok = false;
            AddProblem(problem, QStringLiteral("cannot create the folder %1").arg(dir.filePath(sub)));
        }
    return ok;
}

QString ChooseDataFolder(const QString &preferred, const QString &source, QStringList *problems)
{
    auto prepare = [&](const QString &folder) {
        QString problem;
        const bool ok = PrepareDataFolder(folder, source, &problem);
        if (!problem.isEmpty() && problems)
            *problems << problem;
        // A folder that exists counts as usable even when seeding or a sub-folder failed; the
        // reasons are still reported.
        return ok || QFileInfo(folder).isDir();
    };
    if (!preferred.isEmpty()) {
        const QString folder = QDir::cleanPath(QDir(preferred).absolutePath());
        if (prepare(folder))
            return folder;
    }
    const QString folder = DefaultDataFolder();
    // The default folder is returned even when it could not be prepared, so the caller always gets
    // a folder.
    prepare(folder);
    return folder;
}

} // namespace wc
