#pragma once

#include "lapping/unitcode.h"

#include <QString>

#include <vector>

namespace wc {

// The codes of one repeat group, in text order.
class CodeArray
{
public:
    CodeArray() = default;
    explicit CodeArray(std::vector<UnitCode> codes) : codes_(std::move(codes)) { }

    // Reads the codes between a group's parentheses. A code is two digits ("10" is 1-0) or two numbers
    // joined by a comma ("10,12" is 10-12); anything else is skipped: "123" and "1" give nothing, "1,2,3"
    // gives 1-2 only.
    static CodeArray Parse(const QString &codesText);

    int32_t Count() const { return static_cast<int32_t>(codes_.size()); }
    const UnitCode &At(int32_t i) const { return codes_[static_cast<size_t>(i)]; }
    const std::vector<UnitCode> &Codes() const { return codes_; }

    // The codes as compact codes separated by one space: "10" when both positions are single digits,
    // "12,3" otherwise.
    QString Text() const;

private:
    std::vector<UnitCode> codes_;
};

// One code as written in the compact and repeat forms: "10" for 1-0, "12,3" for 12-3.
QString CompactCodeText(const UnitCode &code);

} // namespace wc
