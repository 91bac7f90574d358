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
