/*
 * Decides whether a design has unsaved work: Fingerprint hashes the sections a save would write,
 * minus the picture and values a simulation works out again; MarkStored keeps that hash, and
 * Pending compares against it unless the edit flag already answers yes.
 */
#include "design/designchanges.h"

#include "design/designnormalise.h"
#include "shell/binaryio.h"

#include <QCryptographicHash>

namespace wc {

QByteArray DesignChanges::Fingerprint(const DesignData &d)
{
    // Blanked on copies, so the design passed in stays untouched.
    TexLayer document = d.document;
    if (document.completeNeedlesAuto == 1)
        document.completeNeedles = 0;
    SimulationSettings simulation = d.simulation;
    simulation.wpi = simulation.pw = simulation.pc = 0;
    simulation.verticalRepeats = simulation.horizontalRepeats = 0;

    BinaryWriter out;
    WriteHeaderSection(out, d.mainData);
    d.metaData.Write(out);
    document.WriteSection(out);
    StoredTreatment(d).Write(out);
    d.guideBars.Write(out);
    simulation.Write(out);
    StoredChart(d).Write(out);
    d.cost.Write(out);
    return QCryptographicHash::hash(out.Buffer(), QCryptographicHash::Sha256);
}

void DesignChanges::MarkStored(const DesignData &design)
{
    m_stored = Fingerprint(design);
    m_edited = false;
}

bool DesignChanges::Pending(const DesignData &design) const
{
    return m_edited || Fingerprint(design) != m_stored;
}

} // namespace wc
