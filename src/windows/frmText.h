#pragma once

#include <QColor>
#include <QWidget>

class QPlainTextEdit;

// A plain window without title bar that lies over the main window and shows one long
// text. A click on the text closes it; closing names the view button to select again.
class frmText final : public QWidget {
    Q_OBJECT
public:
    // Takes the main window's current place and size.
    explicit frmText(QWidget* mainWindow);

    // Shows txtData in the colour vbColor (0x00BBGGRR) without blocking; WB is the view
    // button to select when the viewer closes. A second call replaces all three in place.
    void Init(const QString& txtData, quint32 vbColor, int WB);

    [[nodiscard]] static QColor colorFromVb(quint32 vbColor);

    int WhichButton = 0;
    QPlainTextEdit* txtOutput;

signals:
    void closedSelecting(int whichButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
