#pragma once

// The application-wide hourglass. On and off are idempotent: the override cursor is
// never stacked, so one "off" always clears it.
class BusyPointer {
public:
    static void set(bool on);
    [[nodiscard]] static bool isOn();
};
