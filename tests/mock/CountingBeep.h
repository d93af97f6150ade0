/*
 * A Beep that only counts how often it was sounded.
 */
#pragma once

#include "Beep.h"

class CountingBeep final : public Beep {
public:
    void beep() override { ++count; }
    int count = 0;
};
