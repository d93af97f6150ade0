#include "frmTrayIcon.h"

#include "TrayService.h"

#include <QCloseEvent>
#include <QMetaObject>

namespace {
constexpr int kTipLength = 63;
constexpr int kFirstForwarded = 513; // left button pressed
constexpr int kLastForwarded = 518;  // right button double-click
constexpr const char* kCallback = "TrayIconCallback";
constexpr const char* kCallbackSignature = "TrayIconCallback(int)";

// The notification area takes at most 63 characters of tooltip.
[[nodiscard]] QString trayTip(const QString& caption) {
    return caption.left(kTipLength);
}
} // namespace

frmTrayIcon::frmTrayIcon(TrayService& service, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_service(service) {
    m_service.onNotify = [this](int message) { notify(message); };
}

frmTrayIcon::~frmTrayIcon() {
    Update(false);
    m_service.onNotify = nullptr;
}

void frmTrayIcon::SetCallback(QObject* ob) {
    Owner = ob;
}

void frmTrayIcon::Update(bool IconOn) {
    if (IconOn) {
        const QString tip = trayTip(windowTitle());
        if (ShowTray)
            m_service.modify(windowIcon(), tip);
        else
            m_service.add(windowIcon(), tip);
        ShowTray = true;
        return;
    }
    if (ShowTray)
        m_service.remove();
    ShowTray = false;
}

void frmTrayIcon::notify(int message) {
    m_lastMouseMessage = message;
    // The owner's menu runs its own event loop, so the icon's next notifications can arrive
    // while the previous one is still being handled; those are dropped.
    if (m_inCallback)
        return;
    m_inCallback = true;
    const QPointer<frmTrayIcon> alive(this);
    QObject* owner = Owner.data();
    if (owner && message >= kFirstForwarded && message <= kLastForwarded) {
        // An owner without the callback is no error; looking it up first keeps the call
        // from warning about a missing method.
        if (owner->metaObject()->indexOfMethod(kCallbackSignature) >= 0)
            QMetaObject::invokeMethod(owner, kCallback, Q_ARG(int, message));
    }
    if (alive)
        m_inCallback = false;
}

void frmTrayIcon::closeEvent(QCloseEvent* event) {
    Update(false);
    event->accept();
}
