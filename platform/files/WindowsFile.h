#pragma once

#include <QIODevice>
#include <QString>

#include <windows.h>

#include <string>
#include <utility>

// What the Windows results file is made of: its names in the wide-character API (a folder
// named in any script works), an open handle closed with its owner, and a device that writes
// to one.

std::wstring WideName(const QString &fileName);

class WindowsHandle {
public:
    explicit WindowsHandle(HANDLE handle) : handle_(handle) {}
    WindowsHandle(WindowsHandle &&other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    WindowsHandle &operator=(WindowsHandle &&) = delete;
    ~WindowsHandle()
    {
        if (IsOpen())
            CloseHandle(handle_);
    }

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }
    // Closes now; false when the system reports a late write error.
    bool Close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

// Writes to an open handle, the way a save's writer writes to any device.
class HandleWriter : public QIODevice {
public:
    explicit HandleWriter(HANDLE handle) : handle_(handle) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    HANDLE handle_;
};
