#pragma once
// A station's time zone and forecast zone. They never change, so each is asked of the API
// once and kept in a folder, one small JSON file a station, for later passes.

#include "ApiClient.h"
#include "ApiModel.h"

#include <functional>

namespace cirrovane::gateway {

class StationLookup {
public:
    using Callback = std::function<void(const Parsed<StationInfo>&)>;

    StationLookup(ApiClient& api, QString folder);

    // Runs `done` once: at once when an earlier pass kept the station, else when the API
    // answers. A refusal gives the API's error or why its record is of no use.
    void find(const QString& stationId, Callback done);

private:
    [[nodiscard]] QString pathFor(const QString& stationId) const;
    void keep(const QString& stationId, const StationInfo& station) const;

    ApiClient& m_api;
    QString m_folder;
};

} // namespace cirrovane::gateway
