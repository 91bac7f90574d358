#pragma once

#include <QChar>
#include <QObject>

#include <functional>

// The event types of the program's handlers: the sender, and for a key the typed character,
// which the handler may read (and could change) before the control acts on it.
using TObject = QObject;
using TNotifyEvent = std::function<void(TObject *Sender)>;
using TKeyPressEvent = std::function<void(TObject *Sender, QChar &Key)>;
