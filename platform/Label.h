#pragma once
// CONTRACT (platform layer).

#include <QLabel>
#include <QString>

// A label with no word wrap; AutoSize is off: it keeps the geometry it is given.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget *parent = nullptr);
    QString Caption() const;
    void SetCaption(const QString &caption);
};

// A label drawn with a one-pixel shadow in the highlight colour towards the upper left;
// longer lines are clipped.
class TRxLabel : public TLabel {
public:
    explicit TRxLabel(QWidget *parent = nullptr);
};
