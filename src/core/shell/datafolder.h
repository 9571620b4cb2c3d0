#pragma once

#include <QString>
#include <QStringList>

namespace wc {

// The folders every data folder holds.
QStringList DataSubfolders();

// The data folder when the settings name none: <data home>/warpcraft.
QString DefaultDataFolder();

// The folders the data shipped with the program may be in, most wanted first: $WARPCRAFT_DATA_SOURCE
// (set by ./run), the share/warpcraft folder of an installed program (found from the program's own
// folder, so an installation works under any prefix), then the given source-tree folder (left out
// when empty).
QStringList ShippedDataSources(const QString &applicationFolder, const QString &sourceTreeData);

// The first of the folders that exists, or an empty text.
QString FirstExistingFolder(const QStringList &candidates);

// Copies the shipped data (files of `source` and its sub-folders, hidden names left out) into
// `folder`. A file the folder does not hold yet is copied; a file that is still exactly as it was
// last copied is replaced by a newer shipped version; a file the user has changed is kept. What was
// copied is remembered in the hidden file ".shipped" of the folder. False (with a reason) when a file
// cannot be copied; the others are copied all the same.
bool SeedDataFolder(const QString &folder, const QString &source, QString *problem = nullptr);

// Creates the folder when needed, seeds it from `source` (nothing when empty) and creates the missing
// sub-folders. False (with a reason) when the folder cannot be used.
bool PrepareDataFolder(const QString &folder, const QString &source, QString *problem = nullptr);

// The data folder to use: `preferred` (the settings' Defaultdir) when it is not empty and can be
// prepared, else the default data folder. Reasons why a folder could not be used are added to
// `problems`.
QString ChooseDataFolder(const QString &preferred, const QString &source, QStringList *problems);

} // namespace wc
