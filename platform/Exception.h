#pragma once

#include <QString>

#include <exception>

// The program's exception: a message for the user, shown by TApplication::ShowException.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : Message(std::move(message)) {}
    const char *what() const noexcept override { return "Quorvane exception"; }
    QString Message;
};

// The exception being handled, as the user is shown it; call it only inside a catch block.
// Ours stays as it is; running out of memory reads "Mémoire insuffisante"; any other reads
// "Erreur inattendue", followed by its own text when it has one.
Exception CaughtException();
