#pragma once

#include "Clock.h"

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t) : time(std::move(t)) {}
    [[nodiscard]] QDateTime now() const override { return time; }
    QDateTime time;
};
