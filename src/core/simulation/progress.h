#pragma once

#include <cstdint>
#include <functional>

namespace wc {

// Receives the percentage (0 ... 100) of a long computation. Returning false asks the computation to
// stop as soon as it can; it then reports that it was cancelled.
using ProgressFn = std::function<bool(int32_t percent)>;

// Passes a percentage on only when it changed, and remembers a cancel request.
class ProgressGate
{
public:
    explicit ProgressGate(const ProgressFn &fn) : m_fn(fn) { }

    // False once the receiver asked to stop.
    bool Report(int32_t percent)
    {
        if (m_cancelled)
            return false;
        if (!m_fn || percent == m_last)
            return true;
        m_last = percent;
        if (!m_fn(percent))
            m_cancelled = true;
        return !m_cancelled;
    }
    bool Cancelled() const { return m_cancelled; }

private:
    const ProgressFn &m_fn;
    int32_t m_last = -1;
    bool m_cancelled = false;
};

} // namespace wc
