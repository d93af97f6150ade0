#pragma once

#include "ServerAddress.h"

#include <QString>
#include <functional>

class Beep;
class Clock;
class MessageBoxes;
class SettingsStore;
class Timer;
class TrayService;

// The platform pieces the main window works through. The application passes the real ones;
// tests pass doubles, a settings file of their own and a server on the loopback address.
struct AppServices {
    SettingsStore& settings;
    MessageBoxes& boxes;
    const Clock& clock;
    Timer& refreshTimer; // when the next update by itself is due
    Beep& beep;
    TrayService& tray;
    QString locationsPath;
    ServerAddress server;
    // Ends the process's event processing; every wait in progress returns at once.
    std::function<void()> endApplication;
};
