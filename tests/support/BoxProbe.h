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
    QStringList buttons;       // their captions, in order
    bool busyPointer = false;  // the busy pointer was still shown over the box
};

// Watches for the next modal message box while it lives, notes what it shows and closes it
// with its default button, as the user pressing Enter would. Arm it before the action that
// opens the box.
class BoxProbe : public QObject {
public:
    BoxProbe();
    std::optional<SeenBox> seen;

private:
    void Poll();
    QTimer timer_;
};

// Expects one box with this caption, icon and text, and a lone OK button.
void ExpectBox(const std::optional<SeenBox> &seen, const QString &caption, QMessageBox::Icon icon,
               const QString &text);
