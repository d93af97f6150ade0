#include "ReportFetch.h"

#include "BusyPointer.h"
#include "Clock.h"
#include "CurrentConditions.h"
#include "FetchView.h"
#include "MessageBoxes.h"
#include "ReportAddress.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace {
// The two idle texts differ only in where the quotes stand.
const QString kIdleAfterFailure = QStringLiteral("Click \"a Button\" to get a forecast");
const QString kIdleAfterReply = QStringLiteral("Click a \"Button\" to get a forecast");

// What the server said instead of a report, for the message: its first line up to the first
// control character (a Gopher menu line's tab ends its text), cut short if long.
constexpr qsizetype kMaxAnswerShown = 100;

QString firstLine(const std::string& reply) {
    const auto end = std::find_if(reply.begin(), reply.end(),
                                  [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7F; });
    QString line = QString::fromLatin1(reply.data(), end - reply.begin()).trimmed();
    if (line.size() > kMaxAnswerShown)
        line = line.left(kMaxAnswerShown - 3) + QStringLiteral("...");
    return line;
}
} // namespace

ReportFetch::ReportFetch(FetchView& view, MessageBoxes& boxes, const Clock& clock,
                         ServerAddress server, QWidget* dialogParent)
    : m_view(view), m_boxes(boxes), m_clock(clock), m_server(std::move(server)),
      m_dialogParent(dialogParent) {
    connect(&m_port, &IPPort::Connected, this, &ReportFetch::onConnected);
    connect(&m_port, &IPPort::DataIn, this, &ReportFetch::onDataIn);
    connect(&m_port, &IPPort::Disconnected, this, &ReportFetch::onDisconnected);
}

template <typename Done>
void ReportFetch::waitUntil(Done done, std::chrono::milliseconds timeout, int id) {
    QDeadlineTimer deadline(timeout);
    while (current(id) && !done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &ReportFetch::wake, &loop, &QEventLoop::quit);
        timer.start(
            std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration()));
        loop.exec();
    }
}

void ReportFetch::setState(State state) {
    m_state = state;
    emit wake();
}

void ReportFetch::inform(const QString& text) {
    if (!m_shutdown && !m_quiet)
        m_boxes.inform(m_dialogParent, text);
}

bool ReportFetch::RequestReport(int slot, const QString& code, int optionIndex,
                                MissingReport missing) {
    return request(slot, code, optionIndex, false, missing);
}

ReportFetch::Outcome ReportFetch::FetchQuietly(int slot, const QString& code) {
    const int id = m_id + 1;
    if (!request(slot, code, -1, true, MissingReport::Quiet)) {
        if (!current(id))
            return Outcome::Replaced;
        return m_state == State::Cancelled ? Outcome::Cancelled : Outcome::NotReached;
    }
    if (AwaitReply())
        return Outcome::Stored;
    if (!current(id))
        return Outcome::Replaced;
    switch (m_state) {
    case State::Cancelled:
        return Outcome::Cancelled;
    case State::NoReport:
        return Outcome::NoReport;
    case State::Receiving:
        Abandon(); // a late close would store the reply behind the caller's back
        return Outcome::Failed;
    default:
        return Outcome::Failed;
    }
}

bool ReportFetch::request(int slot, const QString& code, int optionIndex, bool quiet,
                          MissingReport missing) {
    const int id = ++m_id; // any earlier request is now stale
    emit wake();
    m_slot = slot;
    m_code = code;
    m_optionIndex = optionIndex;
    m_quiet = quiet;
    m_tellMissing = missing == MissingReport::Told;
    m_state = State::Connecting;

    if (!quiet) // the hourglass is for the user's own waits only
        BusyPointer::set(true);
    m_port.Option = true;
    if (m_port.connected())
        m_port.setConnected(false);
    m_view.setStatus(QStringLiteral("Making Connection to weather server for ") + code);
    if (!m_server.error.isEmpty()) {
        // A mistyped server setting must not send the request to some other service.
        m_connectError = m_server.error;
        m_state = State::ConnectFailed;
        return failConnection();
    }
    m_port.RemoteHost = m_server.host;
    m_port.RemotePort = m_server.port;
    m_port.setConnected(true);

    waitUntil(
        [this] {
            return m_port.connected() || m_state == State::Cancelled ||
                   m_state == State::ConnectFailed;
        },
        m_timeouts.connect, id);
    if (!current(id))
        return false; // replaced by a newer request, or the application is ending
    if (m_state == State::Cancelled) {
        m_view.clearViewButton(optionIndex);
        return false;
    }
    if (m_state == State::ConnectFailed)
        return failConnection();
    if (!m_port.connected()) {
        m_port.setConnected(false); // withdraw an attempt still under way
        m_state = State::Failed;
        BusyPointer::set(false);
        emit notReached();
        inform(QStringLiteral("Connection timed out."));
        m_view.setStatus(kIdleAfterFailure);
        m_view.clearViewButton(optionIndex);
        return false;
    }

    m_view.setStamp(m_clock.now());
    m_view.setStatus(QStringLiteral("Retrieving ") + code + QStringLiteral("'s forecast..."));
    m_received.clear();
    m_state = State::Receiving;
    // A selector is one line without tabs: a control character in a hand-edited code must
    // not end the request early or add a second line to it.
    QByteArray selectorCode = code.toLatin1();
    selectorCode.removeIf([](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7F; });
    const std::string selector = cirrovane::layout::ReportSelector(selectorCode.toStdString());
    const QByteArray request = QByteArray::fromStdString(selector) + '\n';
    QString error;
    if (!m_port.setDataToSend(request, &error))
        inform(QStringLiteral("1 ") + error);
    return true;
}

bool ReportFetch::AwaitReply() {
    const int id = m_id;
    waitUntil([this] { return m_state != State::Receiving; }, m_timeouts.reply, id);
    if (!current(id))
        return false;
    switch (m_state) {
    case State::Closed:
        return true;
    case State::Receiving:
        // The connection stays open: a later close still stores the reply for this slot.
        BusyPointer::set(false);
        inform(QStringLiteral("Can't get forecast for ") + m_code);
        m_view.clearViewButton(m_optionIndex);
        m_view.setStatus(kIdleAfterFailure);
        return false;
    case State::TooLarge:
        return failReply(QStringLiteral("Can't get forecast for ") + m_code +
                         QStringLiteral(": the report is larger than 1 MB."));
    case State::Reset:
        return failReply(QStringLiteral("Can't get forecast for ") + m_code +
                         QStringLiteral(": the connection was reset."));
    case State::Empty:
        return failReply(QStringLiteral("Can't get forecast for ") + m_code +
                         QStringLiteral(": the server sent nothing."));
    case State::NoReport:
        if (!m_tellMissing)
            return failReply({});
        return failReply(QStringLiteral("No report for ") + m_code +
                         QStringLiteral(" on the weather server.") +
                         (m_answer.isEmpty() ? QString() : QStringLiteral("\r\n") + m_answer));
    default: // cancelled
        m_view.clearViewButton(m_optionIndex);
        return false;
    }
}

// A failed attempt ends its wait at once with one message, and the status line never
// claims a connection that was not made.
bool ReportFetch::failConnection() {
    m_port.setConnected(false);
    BusyPointer::set(false);
    emit notReached();
    inform(QStringLiteral("Connection failed for ") + m_code + QStringLiteral(": \r\n") +
           m_connectError + QStringLiteral("\r\n\r\n"));
    m_view.setStatus(kIdleAfterFailure);
    m_view.clearViewButton(m_optionIndex);
    return false;
}

// Nothing is stored for a reply that is not a whole report; the row keeps what it showed.
// An empty message tells nobody.
bool ReportFetch::failReply(const QString& message) {
    BusyPointer::set(false);
    if (!message.isEmpty())
        inform(message);
    m_view.clearViewButton(m_optionIndex);
    m_view.setStatus(kIdleAfterFailure);
    return false;
}

void ReportFetch::Cancel() {
    m_port.setConnected(false);
    if (m_state == State::Connecting || m_state == State::Receiving)
        setState(State::Cancelled);
    BusyPointer::set(false);
    m_view.setStatus(kIdleAfterFailure);
}

void ReportFetch::Abandon() {
    if (m_state != State::Connecting && m_state != State::Receiving)
        return;
    ++m_id;
    m_port.setConnected(false);
    m_state = State::Idle;
    m_received.clear();
    BusyPointer::set(false);
    emit wake();
}

void ReportFetch::Shutdown() {
    m_shutdown = true;
    m_port.setConnected(false);
    m_received.clear();
    m_received.shrink_to_fit();
    BusyPointer::set(false);
    emit wake();
}

void ReportFetch::onConnected(int statusCode, const QString& description) {
    if (m_state != State::Connecting)
        return;
    if (statusCode != 0) {
        m_connectError = description;
        setState(State::ConnectFailed);
        return;
    }
    m_view.setStatus(QStringLiteral("Connected to Weather Server"));
    emit wake();
}

void ReportFetch::onDataIn(const QByteArray& data) {
    if (m_state != State::Receiving)
        return;
    if (qsizetype(m_received.size()) + data.size() > kMaxReportBytes) {
        m_port.setConnected(false);
        m_received.clear();
        m_received.shrink_to_fit();
        setState(State::TooLarge);
        return;
    }
    m_received.append(data.constData(), size_t(data.size()));
}

void ReportFetch::onDisconnected(int statusCode) {
    if (m_state != State::Receiving)
        return;
    BusyPointer::set(false);
    // A reset cuts the report short, and an empty reply or an error text is no report:
    // none is kept, so the row keeps what it showed and the next click fetches again.
    State failure = State::Closed;
    if (statusCode != 0)
        failure = State::Reset;
    else if (m_received.empty())
        failure = State::Empty;
    else if (!cirrovane::ReadCurrentConditions(m_received).Found)
        failure = State::NoReport;
    if (failure != State::Closed) {
        m_answer = failure == State::NoReport ? firstLine(m_received) : QString();
        m_received.clear();
        m_view.setStatus(kIdleAfterFailure);
        setState(failure);
        return;
    }
    m_view.storeReport(m_slot, m_received);
    m_received.clear();
    m_view.setStatus(kIdleAfterReply);
    setState(State::Closed);
}
