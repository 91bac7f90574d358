#pragma once

#include "pane/store/Document.h"

#include <QMimeData>

namespace pane::view {

// What the pane puts on the clipboard: the copied fragment itself, shared with the document,
// given as plain text or as our RTF only when another program asks for it, so that copying a
// whole list costs nothing until it is pasted somewhere.
class ClipboardData : public QMimeData {
public:
    explicit ClipboardData(store::Fragment fragment);

    const store::Fragment &Copied() const { return fragment_; }

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    // The formats that other programs offer RTF under.
    static const QStringList &RtfFormats();

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    store::Fragment fragment_;
};

} // namespace pane::view
