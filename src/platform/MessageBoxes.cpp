#include "MessageBoxes.h"

#include <QMessageBox>

void QtMessageBoxes::inform(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cirrovane"), text, QMessageBox::Ok,
                    parent);
    // Texts carry the server's error descriptions: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
