/*
 * Polls every 10 ms for a modal message box, records its texts, icon, buttons and busy pointer,
 * then closes it, so that a test blocked by the box can go on.
 */
#include "ModalBoxProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

ModalBoxProbe::ModalBoxProbe()
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalBoxProbe::Poll);
    timer_.start();
}

void ModalBoxProbe::Poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    // Stopped before the click, so one probe answers one box; a second box needs a new probe.
    timer_.stop();
    SeenBox shown{box->windowTitle(), box->text(), box->icon(), {},
                  QApplication::overrideCursor() != nullptr};
    for (QAbstractButton *button : box->buttons())
        shown.buttons << button->text();
    seen = shown;
    QAbstractButton *closer = box->defaultButton() != nullptr ? box->defaultButton()
                                                              : box->buttons().value(0);
    if (closer != nullptr)
        closer->click();
    else
        box->reject();
}
