#pragma once

#include "document/texlayer.h"
#include "shell/valuerange.h"

namespace wc {

struct MetaData;

// What a yarn of a design may hold: the ranges the yarn windows apply. A count or filament count of 0
// gives no yarn to draw and no run-in to compute.
namespace YarnLimits {
inline constexpr RealRange count {1, 100000}; // denier
inline constexpr WholeRange filaments {1, 100000};
inline constexpr RealRange shade {0, 1};
} // namespace YarnLimits

// The limits every reader of a design applies (design file, JSON form, undo): each check walks its
// record and reports the first value outside its range to the checker, at the key path of the JSON
// form.
void CheckLimits(const MainData &mainData, const LimitChecker &at);
void CheckLimits(const MetaData &metaData, const LimitChecker &at);
void CheckLimits(const Yarn &yarn, const LimitChecker &at);
// The yarns, the composition rows and the bars: needle counts, the complete-needle count (typed, and
// the common multiple of the threading lengths) within kMaxCompleteNeedles.
void CheckLimits(const TexLayer &document, const LimitChecker &at);

// The first fault of a document alone, for the undo store.
std::optional<LimitFault> DocumentLimitFault(const TexLayer &document);

} // namespace wc
