#pragma once

#include "TrayService.h"

#include <chrono>
#include <optional>

// A notification area that notes when the window hands it the icon: the end of an Update All.
class StampingTray final : public TrayService {
public:
    void add(const QIcon&, const QString&) override {
        handedOver = std::chrono::steady_clock::now();
    }
    void modify(const QIcon&, const QString&) override {
        handedOver = std::chrono::steady_clock::now();
    }
    void remove() override {}

    std::optional<std::chrono::steady_clock::time_point> handedOver;
};
