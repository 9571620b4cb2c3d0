#pragma once

#include <QString>

#include <cstdint>

class QWidget;

namespace wc {

class AppContext;
struct DesignData;

enum class SaveOutcome { Saved, Failed, Cancelled };

// Writes a design file on a worker thread while the progress window shows how far it got: the windows
// keep painting, and input goes only to the progress window, whose Cancel stops the save before the file
// is replaced. The worker writes a copy of the design, so the caller's records are not shared. A save
// that runs out of memory fails like any other (the old file stays as it was).
SaveOutcome SaveDesignWithProgress(AppContext &context, QWidget *over, const QString &path,
                                   const DesignData &design, uint8_t imageMode);

} // namespace wc
