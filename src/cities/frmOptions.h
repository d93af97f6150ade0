#pragma once

#include <QDialog>
#include <QString>

class MessageBoxes;
class QListWidget;
class QPushButton;
class QTreeWidget;
class SettingsStore;

// The Options dialog: a tree of states and cities read from the locations file, and the
// list of chosen cities (at most six) that OK saves to the settings.
class frmOptions : public QDialog {
    Q_OBJECT

public:
    frmOptions(SettingsStore& store, MessageBoxes& boxes, const QString& locationsPath,
               QWidget* parent = nullptr);

    // Rebuilds the tree from the locations file (UTF-8, or Latin-1 when it is not valid
    // UTF-8). When the file cannot be read, is larger than 1 MB or names no city, tells the
    // user and leaves the root alone.
    void LoadLocations();

private:
    void cmdAddCity_Click();
    void cmdDeleteCity_Click();
    void cmdOK_Click();

    SettingsStore& m_store;
    MessageBoxes& m_boxes;
    QString m_locationsPath;
    QTreeWidget* TreeView1;
    QPushButton* cmdAddCity;
    QPushButton* cmdDeleteCity;
    QListWidget* lstSelectedCities;
    QPushButton* cmdOK;
};
