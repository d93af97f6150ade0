#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class TrayService;

// The hidden window that owns the notification-area icon. Its window icon and title are
// the icon's image and tooltip; mouse activity on the icon is forwarded to the
// TrayIconCallback(int) of Owner, looked up by name when it happens.
class frmTrayIcon final : public QWidget {
    Q_OBJECT
public:
    explicit frmTrayIcon(TrayService& service, QWidget* parent = nullptr);
    ~frmTrayIcon() override;

    void SetCallback(QObject* ob);
    // True adds the icon, or refreshes its image and tooltip when it is already shown;
    // false removes it when it is shown.
    void Update(bool IconOn);
    // One mouse message from the icon.
    void notify(int message);

    [[nodiscard]] int LastMouseMessage() const { return m_lastMouseMessage; }

    QPointer<QObject> Owner;
    bool ShowTray = false;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TrayService& m_service;
    int m_lastMouseMessage = 0;
    bool m_inCallback = false;
};
