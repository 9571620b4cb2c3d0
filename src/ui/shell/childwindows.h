#pragma once

#include <QString>

class QMdiSubWindow;
class QWidget;

namespace wc {

// The "Design" and "Simulation" commands: a minimised window becomes normal, any other is minimised.
void ToggleMinimised(QMdiSubWindow *window);

// The dialog that saves a picture as a Windows bitmap or a JPEG file. filterText is in the language
// files' form ("Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg"); the dialog starts in the "bmp"
// folder of the data folder when there is one, with the name "Noname1". Returns the chosen path (empty
// when cancelled) and whether the JPEG filter was chosen.
QString AskPictureSavePath(QWidget *parent, const QString &caption, const QString &filterText,
                           const QString &dataFolder, bool *jpeg);

} // namespace wc
