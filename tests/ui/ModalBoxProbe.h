#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

// What a message box showed the user.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool busyPointer = false; // the busy pointer was still shown over the box
};

// Watches for the next modal message box, notes what it shows and closes it with its
// default button, as the user pressing Enter would. Arm it before the action that opens it.
class ModalBoxProbe : public QObject {
public:
    ModalBoxProbe();
    std::optional<SeenBox> seen;

private:
    void Poll();
    QTimer timer_;
};
