#pragma once

#include <QString>

#include <functional>

namespace wc {

// Numbered texts of a window's language section ("BaseYarnDesign", "YarnUnit"): entry n, or an empty
// text when the section has none. A dialog shows its English default for an empty text.
using TextLookup = std::function<QString(int n)>;

inline QString TextOr(const TextLookup &texts, int n, const char *englishDefault)
{
    const QString text = texts ? texts(n) : QString();
    return text.isEmpty() ? QString::fromUtf8(englishDefault) : text;
}

} // namespace wc
