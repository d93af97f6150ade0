#pragma once

#include <QFrame>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace cirrovane {
struct ForecastSections;
}

// The forecast panel that lies over the city rows: a title line, five headed boxes and OK.
class ForecastPanel : public QFrame {
    Q_OBJECT
public:
    // Up to four forecast periods and the state's extended forecast.
    static constexpr int kBoxes = 5;

    explicit ForecastPanel(QWidget* parent);

    // Replaces the whole contents; each box and its heading show exactly when filled.
    void fill(const cirrovane::ForecastSections& sections);
    // Hides every box and heading (the panel itself is shown or hidden by the window).
    void hideBoxes();

    QLabel* Label3;
    QLabel* lblforcast;
    std::array<QLabel*, kBoxes> lblForeHead{};
    std::array<QPlainTextEdit*, kBoxes> txtForecast{};
    QPushButton* cmdBack;

signals:
    void backClicked();
    void boxClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
