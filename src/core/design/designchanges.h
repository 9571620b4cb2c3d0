#pragma once

#include "design/designfile.h"

#include <QByteArray>

namespace wc {

// Whether the open design holds work its file does not: any edit, undo or redo since it was opened,
// saved or made new, and any difference between what would be stored now and what was stored then.
// The simulated picture and the values every simulation run works out again (pixel sizes, repeats,
// wales per inch) and the complete-needle count while it follows the threading are left out: running a
// simulation or drawing the chart is no change.
class DesignChanges
{
public:
    // The design is as its file has it (after open and save) or as New made it.
    void MarkStored(const DesignData &design);
    // An edit, undo or redo.
    void MarkEdited() { m_edited = true; }
    bool Pending(const DesignData &design) const;

private:
    static QByteArray Fingerprint(const DesignData &design);

    QByteArray m_stored;
    bool m_edited = false;
};

} // namespace wc
