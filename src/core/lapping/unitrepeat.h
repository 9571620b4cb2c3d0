#pragma once

#include "lapping/codearray.h"

#include <QString>

#include <cstdint>

namespace wc {

// Repeat counts a group accepts; any other count is replaced by the largest.
inline constexpr int32_t kMinRepeatCount = 1;
inline constexpr int32_t kMaxRepeatCount = 2500;

// The notice shown when a repeat count was replaced by kMaxRepeatCount, and its caption.
inline constexpr const char *kRepeatCountNotice = "Too big number! reset to 2500";
inline constexpr const char *kRepeatCountNoticeCaption = "Notice";

// One group of the repeat form: a list of codes and how often it repeats.
class IUnitRepeat
{
public:
    virtual ~IUnitRepeat() = default;
    // The group's codes written as compact codes separated by one space.
    virtual QString Text() const = 0;
    virtual int32_t RepeatCount() const = 0;
    // Stores n when it lies in 1..2500; any other value stores 2500 and returns false, so the caller
    // shows kRepeatCountNotice.
    virtual bool SetRepeatCount(int32_t n) = 0;

    virtual const CodeArray &Codes() const = 0;
    // The character range of the group in the text it was read from: the index of its "(" and the
    // index just after the last digit of its repeat count.
    virtual int32_t StartPos() const = 0;
    virtual int32_t EndPos() const = 0;
};

class ArrayUnitRepeat final : public IUnitRepeat
{
public:
    // Reads the codes text and sets the count (which may be replaced, see CountWasReplaced). A count of
    // 0 stays 0: the group lays no course.
    ArrayUnitRepeat(const QString &codesText, int32_t repeatCount, int32_t startPos, int32_t endPos);

    QString Text() const override { return codes_.Text(); }
    int32_t RepeatCount() const override { return repeatCount_; }
    bool SetRepeatCount(int32_t n) override;
    const CodeArray &Codes() const override { return codes_; }
    int32_t StartPos() const override { return startPos_; }
    int32_t EndPos() const override { return endPos_; }

    // True when the count given at construction was negative or above 2500 and was replaced by 2500.
    bool CountWasReplaced() const { return countWasReplaced_; }

private:
    CodeArray codes_;
    int32_t repeatCount_ = kMaxRepeatCount;
    int32_t startPos_ = 0;
    int32_t endPos_ = 0;
    bool countWasReplaced_ = false;
};

} // namespace wc
