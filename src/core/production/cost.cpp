/*
 * Gives CostData its item-name access and its binary record. Names live in 128-byte zero-padded
 * fields. The QString setter encodes through a code page and drops whole characters until the
 * bytes fit, then hands off to the byte setter. Write emits the version, the two leading reals,
 * the names, the amounts and the tail reals, in that order, totalling 1220 bytes. Read consumes
 * the same order and keeps defaults once the bytes run out. The file functions wrap both around a
 * whole-file buffer.
 */
#include "production/cost.h"

#include "shell/binaryio.h"
#include "shell/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wc {

std::string CostData::ItemName(int i) const
{
    // An out-of-range index gives an empty name.
    if (i < 0 || i >= ItemCount)
        return {};
    const auto &name = itemNames[static_cast<size_t>(i)];
    // strnlen stops at the first zero byte or at 128 bytes, so a field with no terminator reads as
    // its full 128 bytes.
    return std::string(name.data(), strnlen(name.data(), ItemNameSize));
}

void CostData::SetItemName(int i, const std::string &name)
{
    // An out-of-range index is ignored and nothing changes.
    if (i < 0 || i >= ItemCount)
        return;
    auto &field = itemNames[static_cast<size_t>(i)];
    // Zeroing first leaves no bytes of an earlier, longer name behind.
    field.fill(0);
    // The name ends at its first zero byte, as ItemName reads it.
    std::memcpy(field.data(), name.data(), std::min<size_t>(strnlen(name.c_str(), name.size()), ItemNameSize - 1));
}

QString CostData::SetItemName(int i, const QString &name, const CodePage &codePage)
{
    // Every character takes at least one byte.
    QString kept = name.left(ItemNameSize - 1);
    // Cutting at 127 code units can split a surrogate pair; a trailing high surrogate is dropped
    // so no half character is encoded.
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    std::string bytes = codePage.Encode(kept);
    // Each pass drops one character and re-encodes. A name of 127 two-byte characters shrinks this
    // way to 63 characters, which is 126 bytes.
    while (bytes.size() > ItemNameSize - 1 && !kept.isEmpty()) {
        // Whole characters only: a surrogate pair goes as one.
        kept.chop(kept.size() > 1 && kept.back().isLowSurrogate() ? 2 : 1);
        bytes = codePage.Encode(kept);
    }
    SetItemName(i, bytes);
    // The returned text is exactly what the stored bytes encode, which may be shorter than the
    // text passed in.
    return kept;
}

namespace {

// The fields after the item names, in stored order.
template<typename Cost>
auto TailFields(Cost &c)
{
    // This order is the file order of the fields after the amounts. Write and Read both walk it,
    // so reordering it changes the format.
    return std::array {&c.polyLoss,       &c.spanLoss,  &c.nylonLoss,    &c.polyTreatLoss, &c.spanTreatLoss,
                       &c.nylonTreatLoss, &c.capa,      &c.machineCount, &c.cmtPerMachine, &c.rawLoss,
                       &c.rawMargin,      &c.treatCost, &c.treatLoss,    &c.treatMargin};
}

} // namespace

const std::array<CostData::NamedReal, 16> &CostData::NamedReals()
{
    // There are sixteen entries: the two reals before the names and the fourteen of TailFields.
    // Together with the item amounts they cover every double of the record.
    static const std::array<NamedReal, 16> reals {{{"exchangeRate", &CostData::exchangeRate},
                                                   {"workDays", &CostData::workDays},
                                                   {"polyLoss", &CostData::polyLoss},
                                                   {"spanLoss", &CostData::spanLoss},
                                                   {"nylonLoss", &CostData::nylonLoss},
                                                   {"polyTreatLoss", &CostData::polyTreatLoss},
                                                   {"spanTreatLoss", &CostData::spanTreatLoss},
                                                   {"nylonTreatLoss", &CostData::nylonTreatLoss},
                                                   {"capa", &CostData::capa},
                                                   {"machineCount", &CostData::machineCount},
                                                   {"cmtPerMachine", &CostData::cmtPerMachine},
                                                   {"rawLoss", &CostData::rawLoss},
                                                   {"rawMargin", &CostData::rawMargin},
                                                   {"treatCost", &CostData::treatCost},
                                                   {"treatLoss", &CostData::treatLoss},
                                                   {"treatMargin", &CostData::treatMargin}}};
    return reals;
}

bool CostData::AllFinite() const
{
    const auto finite = [](double v) { return std::isfinite(v); };
    return std::all_of(NamedReals().begin(), NamedReals().end(),
                       [&](const NamedReal &real) { return finite(this->*real.field); })
        && std::all_of(itemAmounts.begin(), itemAmounts.end(), finite);
}

bool CostData::Write(BinaryWriter &out) const
{
    // The version comes first; Read treats a version below 1 as a record with no fields.
    out.I32(SectionVersion);
    out.F64(exchangeRate);
    out.F64(workDays);
    for (const auto &name : itemNames)
        out.Bytes(name.data(), ItemNameSize);
    for (double amount : itemAmounts)
        out.F64(amount);
    for (const double *field : TailFields(*this))
        out.F64(*field);
    // The result is only the writer's state after the last field has been written.
    return out.Ok();
}

bool CostData::Read(BinaryReader &in)
{
    // Resetting first means a failed or short read leaves defaults, never values from before.
    Reset();
    const int32_t version = in.I32();
    if (!in.Ok())
        return false;
    // A version below 1 is accepted: all fields keep their defaults and nothing more is read.
    if (version < 1)
        return true;
    // A record that ends early keeps the defaults of the fields that are missing.
    bool ended = false;
    auto real = [&](double *field) {
        // Once one field lacks its bytes, every later field is skipped too; with 3 bytes left, all
        // remaining reals keep their defaults.
        ended = ended || in.Remaining() < 8;
        if (!ended)
            *field = in.F64();
    };
    real(&exchangeRate);
    real(&workDays);
    for (auto &name : itemNames) {
        // A name needs its full 128 bytes; a partial name block ends the record like a short real
        // does.
        ended = ended || in.Remaining() < ItemNameSize;
        if (!ended) {
            in.Bytes(name.data(), ItemNameSize);
            // Only the text up to its terminator is the name; whatever a file holds after it is dropped,
            // so the sheet is written back as any other form of it would be.
            const size_t length = strnlen(name.data(), ItemNameSize - 1);
            std::fill(name.begin() + static_cast<std::ptrdiff_t>(length), name.end(), 0);
        }
    }
    for (double &amount : itemAmounts)
        real(&amount);
    for (double *field : TailFields(*this))
        real(field);
    // A short record still counts as a success, as long as the reader reports no error.
    return in.Ok();
}

bool SaveCostFile(const QString &path, const CostData &cost)
{
    BinaryWriter out;
    // The file is not touched if writing the record failed; the whole buffer goes to
    // WriteFileAtomically at once.
    return cost.Write(out) && WriteFileAtomically(path, out.Buffer());
}

bool LoadCostFile(const QString &path, CostData *cost)
{
    // The cost is reset even when the file cannot be read, so a failed load never leaves earlier
    // data.
    cost->Reset();
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes))
        return false;
    BinaryReader in(bytes);
    return cost->Read(in);
}

} // namespace wc
