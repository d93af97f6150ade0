#pragma once

// A view button of the main window: the city row it stands in and the view it opens. Each
// row has one button of each kind, so the buttons are numbered 0 to 23 as
// optForecastType(4 x slot + kind); this is the one place that number is taken apart.
struct ViewButton {
    enum class Kind {
        Current = 0,  // Cur: current conditions in the row
        Forecast = 1, // Ext: the forecast panel
        FullText = 2, // Txt: the full report in the text viewer, black
        Statement = 3 // Spl: the weather statement in the text viewer, red
    };
    static constexpr int kKinds = 4;

    int slot = 0;
    Kind kind = Kind::Current;

    [[nodiscard]] static constexpr ViewButton at(int index) {
        return {index / kKinds, static_cast<Kind>(index % kKinds)};
    }
    [[nodiscard]] constexpr int index() const { return kKinds * slot + static_cast<int>(kind); }
};
