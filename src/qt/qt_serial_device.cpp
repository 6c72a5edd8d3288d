#include "qt/qt_serial_device.h"

#include <QElapsedTimer>
#include <QSerialPortInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif
#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace harmovel::platform {

namespace {

struct FlowMode {
    QSerialPort::FlowControl flow;
    bool dataTerminalReady;
};

// Modes 0, 1 and 2 of the driver; mode 1 raises DTR, the others drop both modem lines.
constexpr FlowMode kFlowModes[] = {
    {QSerialPort::NoFlowControl, false},
    {QSerialPort::HardwareControl, true},
    {QSerialPort::SoftwareControl, false},
};

constexpr QSerialPort::DataBits kDataBits[] = {QSerialPort::Data5, QSerialPort::Data6,
                                               QSerialPort::Data7, QSerialPort::Data8};
constexpr QSerialPort::Parity kParities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                             QSerialPort::EvenParity, QSerialPort::MarkParity,
                                             QSerialPort::SpaceParity};
constexpr QSerialPort::StopBits kStopBits[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                               QSerialPort::TwoStop};

constexpr uint32_t kCountFlags[4] = {kLineErrorFraming, kLineErrorOverrun, kLineErrorParity,
                                     kLineErrorBreak};

}  // namespace

QtSerialDevice::QtSerialDevice() {
    // Queued, so the handler never runs inside a write (Qt reads while it waits for a write to
    // finish) and a modal loop inside the handler still hears about later arrivals.
    QObject::connect(
        &port_, &QSerialPort::readyRead, &port_,
        [this] {
            readFailures_ = 0;
            // A copy: the handler may replace itself while it runs.
            if (auto handler = handler_) handler();
        },
        Qt::QueuedConnection);
    // Direct, to learn of a hang-up before Qt's read notifier fires again: on a device at its
    // end it fires at once, every time, and the program would spin.
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError e) { OnError(e); });
    // Writes never wait: what the line has not taken yet goes out from the event loop, watched
    // so that a line that stops taking bytes ends the device instead of piling them up.
    writeWatch_.setSingleShot(true);
    QObject::connect(&port_, &QSerialPort::bytesWritten, &port_, [this](qint64) { WatchWrites(); });
    QObject::connect(&writeWatch_, &QTimer::timeout, &port_, [this] {
        if (port_.isOpen() && port_.bytesToWrite() > 0) GiveUp(kStoppedReading);
    });
    port_.setReadBufferSize(kUnheardBytes);
}

void QtSerialDevice::WatchWrites() {
    if (!port_.isOpen() || port_.bytesToWrite() == 0) {
        writeWatch_.stop();
        return;
    }
    writeWatch_.start(writeTimeoutMs_);
}

void QtSerialDevice::GiveUp(std::string reason) {
    writeWatch_.stop();
    hangUpPending_ = true;
    hangUpReason_ = std::move(reason);
    error_ = hangUpReason_;
    leftover_ += port_.readAll();
    QMetaObject::invokeMethod(&port_, [this] { HangUp(); }, Qt::QueuedConnection);
    // What the line did not take is dropped, so the close cannot wait for it.
    port_.clear(QSerialPort::Output);
    port_.close();
}

std::string QtSerialDevice::HangUpReason(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::ResourceError) return port_.errorString().toStdString();
    // Only failures of the transfer itself; a setting the device lacks is no hang-up.
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError &&
        error != QSerialPort::UnknownError)
        return {};
#ifdef Q_OS_UNIX
    // A read that fails or finds end of file: the descriptor tells whether the line is gone.
    pollfd p{static_cast<int>(port_.handle()), POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
        if (p.revents & POLLNVAL) return "the device is no longer open";
        if (p.revents & POLLHUP) return "the device hung up";
        if (p.revents & POLLERR) return "the device reported an error";
    }
#endif
    // Errors that keep coming with nothing arriving in between end the device as well: Qt
    // reports each failed read at once and tries again.
    constexpr int kFailuresBeforeGivingUp = 100;
    if (++readFailures_ >= kFailuresBeforeGivingUp)
        return "the device keeps failing: " + port_.errorString().toStdString();
    return {};
}

void QtSerialDevice::OnError(QSerialPort::SerialPortError error) {
    if (hangUpPending_ || !port_.isOpen()) return;
    std::string reason = HangUpReason(error);
    if (reason.empty()) return;
    // Closing at once stops Qt's notifiers; the handler is told from the event loop, never from
    // inside a read or write of ours that may have run into the hang-up. Bytes that came before
    // it have been announced already (queued ahead of the hang-up) and can still be read.
    GiveUp(std::move(reason));
}

void QtSerialDevice::HangUp() {
    if (!hangUpPending_) return;
    hangUpPending_ = false;
    leftover_.clear();
    // A copy: the handler takes itself off the device.
    if (auto handler = hangUpHandler_) handler(hangUpReason_);
}

QtSerialDevice::~QtSerialDevice() { port_.close(); }

bool QtSerialDevice::Fail() {
    error_ = port_.errorString().toStdString();
    port_.clearError();
    return false;
}

bool QtSerialDevice::open(const std::string& name) {
    error_.clear();
    if (port_.isOpen()) {
        error_ = "The device is already open";
        return false;
    }
    port_.setPortName(QString::fromStdString(name));
    hangUpPending_ = false;
    leftover_.clear();
    readFailures_ = 0;
    if (!port_.open(QIODevice::ReadWrite)) return Fail();
    ReadErrorCounts(errorCounts_);
    return true;
}

bool QtSerialDevice::close() {
    // Closed on purpose: a hang-up found just before is no news any more. What waits to go out
    // (a last answer, a CANCEL) is given a moment to leave, never longer than a user waits for
    // a program that was told to end.
    hangUpPending_ = false;
    leftover_.clear();
    writeWatch_.stop();
    if (port_.isOpen() && port_.bytesToWrite() > 0) {
        const qint64 bound = std::min(writeTimeoutMs_, kCloseDrainMs);
        QElapsedTimer waited;
        waited.start();
        while (port_.isOpen() && port_.bytesToWrite() > 0 && waited.elapsed() < bound)
            if (!port_.waitForBytesWritten(static_cast<int>(bound - waited.elapsed()))) break;
        hangUpPending_ = false;
    }
    port_.close();
    return true;
}

bool QtSerialDevice::isOpen() const { return port_.isOpen(); }

bool QtSerialDevice::applySettings(const LineSettings& s) {
    error_.clear();
    if (!port_.isOpen()) {
        error_ = "The device is not open";
        return false;
    }
    const auto dataBits = static_cast<size_t>(s.dataBits);
    const auto parity = static_cast<size_t>(s.parity);
    const auto stopBits = static_cast<size_t>(s.stopBits);
    const auto flow = static_cast<size_t>(s.flowControl);
    if (dataBits < 5 || dataBits > 8 || parity >= std::size(kParities) || stopBits >= std::size(kStopBits)) {
        error_ = "Unsupported line settings";
        return false;
    }
    if (!port_.setBaudRate(static_cast<qint32>(s.baudRate))) return Fail();
    if (!port_.setDataBits(kDataBits[dataBits - 5])) return Fail();
    if (!port_.setParity(kParities[parity])) return Fail();
    if (!port_.setStopBits(kStopBits[stopBits])) return Fail();
    // Other modes leave the handshake as it is. Qt's XON and XOFF are the usual 11 and 13 hex.
    if (flow < std::size(kFlowModes)) {
        const FlowMode& mode = kFlowModes[flow];
        if (!port_.setFlowControl(mode.flow)) {
            // Without handshake there is nothing to enforce; a device that cannot change its
            // flags is still usable. A handshake that was asked for and refused is not.
            if (mode.flow != QSerialPort::NoFlowControl) return Fail();
            port_.clearError();
        }
        // Pseudo-terminals and some adapters have no modem lines; they work without them.
        port_.setDataTerminalReady(mode.dataTerminalReady);
        if (mode.flow != QSerialPort::HardwareControl) port_.setRequestToSend(false);
        port_.clearError();
    }
    return true;
}


bool QtSerialDevice::purge() {
    if (!port_.isOpen()) return false;
    if (!port_.clear(QSerialPort::AllDirections)) return Fail();
    return true;
}

bool QtSerialDevice::flush() {
    // Nothing to push: what waits goes out from the event loop, and a close waits for it.
    return port_.isOpen();
}

size_t QtSerialDevice::read(uint8_t* buffer, size_t n) {
    if (!port_.isOpen() && !leftover_.isEmpty() && n > 0) {
        const size_t count = std::min(n, static_cast<size_t>(leftover_.size()));
        std::copy_n(leftover_.constData(), count, reinterpret_cast<char*>(buffer));
        leftover_.remove(0, static_cast<qsizetype>(count));
        return count;
    }
    if (!port_.isOpen() || n == 0) return 0;
    // Reads only what Qt has already taken from the device: never waits.
    const qint64 got = port_.read(reinterpret_cast<char*>(buffer), static_cast<qint64>(n));
    if (got < 0) {
        Fail();
        return 0;
    }
    return static_cast<size_t>(got);
}

size_t QtSerialDevice::write(const uint8_t* buffer, size_t n) {
    if (!port_.isOpen() || n == 0) return 0;
    size_t now = 0;
#ifdef Q_OS_UNIX
    // Nothing queued ahead of the block: as much as the line takes now goes at once, in order.
    // (Qt would report a full line as an error when asked to write into it.)
    if (port_.bytesToWrite() == 0) {
        const ssize_t w = ::write(static_cast<int>(port_.handle()), buffer, n);
        if (w > 0) {
            now = static_cast<size_t>(w);
        } else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            const std::string why = std::strerror(errno);
            // A hang-up closes the port (and is told later); any other failure is this write's.
            OnError(QSerialPort::WriteError);
            if (port_.isOpen()) error_ = why;
            return 0;
        }
    }
#endif
    if (now == n) return n;
    // The rest goes out from the event loop as the line takes it.
    const qint64 queued =
        port_.write(reinterpret_cast<const char*>(buffer + now), static_cast<qint64>(n - now));
    if (queued < 0) {
        Fail();
        return now;
    }
    if (!writeWatch_.isActive()) WatchWrites();
    return n;
}

size_t QtSerialDevice::bytesWaiting() {
    return port_.isOpen() ? static_cast<size_t>(port_.bytesAvailable())
                          : static_cast<size_t>(leftover_.size());
}

bool QtSerialDevice::ReadErrorCounts(std::array<int, 4>& counts) const {
#ifdef __linux__
    serial_icounter_struct icount{};
    if (!port_.isOpen() || ioctl(port_.handle(), TIOCGICOUNT, &icount) != 0) return false;
    counts = {icount.frame, icount.overrun, icount.parity, icount.brk};
    return true;
#else
    (void)counts;
    return false;
#endif
}

uint32_t QtSerialDevice::takeLineErrors() {
    // Qt no longer reports line errors; the UART's counters do, where the driver keeps them.
    std::array<int, 4> counts{};
    if (!ReadErrorCounts(counts)) return 0;
    uint32_t flags = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] != errorCounts_[i]) flags |= kCountFlags[i];
    }
    errorCounts_ = counts;
    return flags;
}

void QtSerialDevice::setDataHandler(std::function<void()> handler) {
    handler_ = std::move(handler);
    // A listener takes whatever comes (the buffer absorbs any burst); without one Qt stops
    // reading once a little waits, and starts again when a listener comes back.
    port_.setReadBufferSize(handler_ ? 0 : kUnheardBytes);
}

void QtSerialDevice::setHangUpHandler(std::function<void(const std::string& reason)> handler) {
    hangUpHandler_ = std::move(handler);
}

std::string QtSerialDevice::lastError() const { return error_; }

std::vector<std::string> ListSerialDevices() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.push_back(info.systemLocation().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace harmovel::platform
