#pragma once

#include <QDialog>
#include <QIcon>
#include <QVariant>

class QFrame;
class QLabel;
class QPushButton;

// The About box: icon, version, copyright and company lines, a separator, an optional
// note and an Ok button, laid out around the note's height.
class frmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Lays out, fills and shows the box modally; returns once it is closed.
    void AboutForm(const QIcon& icon, const QVariant& note);
    // Everything AboutForm does short of showing the box. A note that is missing, not
    // text or empty hides the note label and shrinks the box by its designed height.
    void Prepare(const QIcon& icon, const QVariant& note);

private:
    [[nodiscard]] int layOutNote(const QVariant& note);
    void moveBelowNote(int change);
    void centreOnScreen();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QFrame* Line1[2];
    QLabel* Label7;
    QPushButton* Command1;
};
