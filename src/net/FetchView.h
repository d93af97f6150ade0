#pragma once

#include <QDateTime>
#include <QString>
#include <string>

// What a report fetch needs of the window it works for.
class FetchView {
public:
    virtual ~FetchView() = default;
    // The status line; the window repaints it at once.
    virtual void setStatus(const QString& text) = 0;
    // The "Retrieved on:" stamp.
    virtual void setStamp(const QDateTime& when) = 0;
    // Clears the selection of a view button without running its click.
    virtual void clearViewButton(int optionIndex) = 0;
    // Keeps a whole reply, exactly as received, as the report of a city slot.
    virtual void storeReport(int slot, const std::string& report) = 0;
};
