#pragma once

#include "WakeEvents.h"

#include <QNetworkInformation>

// Says woke() when the network becomes reachable again after it was not, as the system's
// network information backend reports it. Without a backend it never says so.
//
// The backend is loaded by start(), not before: Qt's backends bring their own libraries
// (GLib's GIO and its worker thread, or a system bus connection), megabytes that only pay
// once the server could not be reached.
class NetworkWatch final : public WakeEvents {
    Q_OBJECT
public:
    // The system's backend, or none (a test reports the changes itself).
    enum class Backend { System, None };

    explicit NetworkWatch(Backend backend = Backend::System, QObject* parent = nullptr);

    // Loads the backend and listens to it from now on; later calls do nothing.
    void start();

    // Whether a backend reports the network's state.
    [[nodiscard]] bool listening() const { return m_listening; }

    // A change of reachability, as the backend reports it.
    void reachabilityChanged(QNetworkInformation::Reachability reachability);

private:
    Backend m_backend;
    bool m_started = false;
    bool m_listening = false;
    bool m_lost = false; // the network was seen unreachable since it was last reachable
};
