#include "NetworkWatch.h"

#include <utility>

NetworkWatch::NetworkWatch(Backend backend, QObject* parent)
    : WakeEvents(parent), m_backend(backend) {}

void NetworkWatch::start() {
    if (std::exchange(m_started, true) || m_backend == Backend::None ||
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation* info = QNetworkInformation::instance();
    m_listening = true;
    reachabilityChanged(info->reachability());
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            &NetworkWatch::reachabilityChanged);
}

void NetworkWatch::reachabilityChanged(QNetworkInformation::Reachability reachability) {
    using Reachability = QNetworkInformation::Reachability;
    switch (reachability) {
    case Reachability::Online:
        if (m_lost)
            emit woke();
        m_lost = false;
        break;
    case Reachability::Disconnected:
    case Reachability::Local:
    case Reachability::Site:
        m_lost = true;
        break;
    case Reachability::Unknown: // says nothing either way
        break;
    }
}
