#pragma once

#include "IPPort.h"
#include "ServerAddress.h"

#include <QObject>
#include <chrono>
#include <string>

class Clock;
class FetchView;
class MessageBoxes;
class QWidget;

// Fetches one city's report with a one-line Gopher request. Only one request is in flight:
// a new one closes the old connection, and every reply stays tied to the slot it was
// asked for. The two waits run a local event loop that wakes on the socket, Cancel, the
// end of the application or the deadline, so the interface stays live and nothing spins.
class ReportFetch : public QObject {
    Q_OBJECT
public:
    struct Timeouts {
        std::chrono::milliseconds connect{30000};
        std::chrono::milliseconds reply{15000};
    };
    static constexpr qsizetype kMaxReportBytes = 1024 * 1024;

    // How a quiet fetch ended.
    enum class Outcome {
        Stored,     // the report was handed to the window
        NotReached, // no connection to the server
        NoReport,   // the server answered, but with no report: nothing stored
        Failed,     // the reply did not end in time, was cut off, empty or too large
        Cancelled,  // the user pressed Cancel
        Replaced,   // a newer request, or the end of the application, took over
    };

    // Whether a reply that holds no report is told in a box.
    enum class MissingReport { Told, Quiet };

    ReportFetch(FetchView& view, MessageBoxes& boxes, const Clock& clock, ServerAddress server,
                QWidget* dialogParent);

    void setTimeouts(Timeouts timeouts) { m_timeouts = timeouts; }

    // Connects and sends the request for `code`, to be kept in `slot`; `optionIndex` is the
    // view button that asked. False when no connection was made (the button is then cleared).
    bool RequestReport(int slot, const QString& code, int optionIndex,
                       MissingReport missing = MissingReport::Told);
    // Waits for the server to close. True when the reply was stored in time.
    bool AwaitReply();
    // Both steps for a fetch nobody clicked for: no box, no busy pointer, no button to clear,
    // and a reply that does not end in time is dropped instead of waited for.
    Outcome FetchQuietly(int slot, const QString& code);
    // The Cancel button: closes the connection and ends the wait in progress.
    void Cancel();
    // Drops the request in flight without a word (a new cycle starts over).
    void Abandon();
    // The application is ending: drop everything and end every wait, silently.
    void Shutdown();

    // The last request's whole answer held no report.
    [[nodiscard]] bool endedWithoutReport() const { return m_state == State::NoReport; }
    // The user cancelled the last request.
    [[nodiscard]] bool endedCancelled() const { return m_state == State::Cancelled; }

    [[nodiscard]] bool inFlight() const {
        return m_state == State::Connecting || m_state == State::Receiving;
    }

signals:
    void wake();
    // A request made no connection to the server: refused, no route, no such host, or the
    // wait for it ran out.
    void notReached();

private:
    enum class State {
        Idle,
        Connecting,
        ConnectFailed, // the attempt itself failed: refused, no such host, a bad address
        Receiving,
        Closed,
        Failed,
        Cancelled,
        TooLarge,
        Reset,    // the connection was reset: what arrived is not a whole report
        Empty,    // the server closed without sending anything
        NoReport, // the server's whole answer holds no report (an error text, say)
    };

    // RequestReport; a quiet request shows no box and no busy pointer.
    bool request(int slot, const QString& code, int optionIndex, bool quiet, MissingReport missing);
    // Runs the interface until `done` holds, the request is replaced, or the deadline passes.
    template <typename Done> void waitUntil(Done done, std::chrono::milliseconds timeout, int id);
    [[nodiscard]] bool current(int id) const { return id == m_id && !m_shutdown; }
    void setState(State state);
    void onConnected(int statusCode, const QString& description);
    void onDataIn(const QByteArray& data);
    void onDisconnected(int statusCode);
    void inform(const QString& text);
    bool failConnection();
    bool failReply(const QString& message);

    FetchView& m_view;
    MessageBoxes& m_boxes;
    const Clock& m_clock;
    ServerAddress m_server;
    QWidget* m_dialogParent;
    Timeouts m_timeouts;
    IPPort m_port;

    int m_id = 0; // the request in flight; a new request or Cancel moves it on
    State m_state = State::Idle;
    int m_slot = 0;
    int m_optionIndex = 0;
    QString m_code;
    bool m_quiet = false;      // the request in flight tells nobody of a failure
    bool m_tellMissing = true; // ... and whether it tells of an answer without a report
    QString m_connectError;    // why the attempt failed, for its one message
    QString m_answer;          // the first line of an answer that held no report
    std::string m_received;
    bool m_shutdown = false;
};
